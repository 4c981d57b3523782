#!/usr/bin/env node
// The web edition in a real browser (Debian's chromium, driven by
// puppeteer-core): the form as the window behaves, and window.kesit.run
// against the native kesit-calc, byte for byte, on the fixtures, a
// generated building of 100,000 sections, hostile lines and Excel workbooks
// (read in every output; written: each part of the zip archive). No
// console error, and no request leaves the page.
//
// usage: web_test.js KESIT_HTML KESIT_CALC [SCREENSHOT.png]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [html, calc, screenshot] = process.argv.slice(2);
const root = path.resolve(__dirname, '..', '..');
const failures = [];
const check = (what, ok, detail = '') => { if (!ok) failures.push(`${what} ${detail}`); };

// What the native program writes for `input` with `args`.
// The page writes English; so does the native program in the C locale.
const nativeEnv = Object.assign({}, process.env, { LANG: 'C.UTF-8' });
delete nativeEnv.LC_ALL;
delete nativeEnv.LC_MESSAGES;

function native(input, args) {
  const done = spawnSync(calc, args, { input, maxBuffer: 1 << 30, env: nativeEnv });
  return { output: done.stdout, status: done.status };
}

// What the native program writes with -o sonuc.xlsx (run in a folder of
// its own): the workbook's bytes, messages and exit status.
function nativeWorkbook(input, args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kesit-'));
  const done = spawnSync(calc, args.concat(['-o', 'sonuc.xlsx']), { input, cwd: folder, env: nativeEnv });
  const file = path.join(folder, 'sonuc.xlsx');
  const output = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
  fs.rmSync(folder, { recursive: true });
  return { output, messages: done.stderr.toString(), status: done.status };
}

// Each entry of a zip archive by name, inflated: two workbooks are
// compared part by part, whatever the compressor made of them.
function zipParts(buffer) {
  const parts = new Map();
  const end = buffer.lastIndexOf(Buffer.from('PK\x05\x06', 'latin1'));
  if (end < 0) throw new Error(`not a zip archive (${buffer.length} bytes)`);
  let at = buffer.readUInt32LE(end + 16);
  for (let count = buffer.readUInt16LE(end + 10); count > 0; --count) {
    if (buffer.readUInt32LE(at) !== 0x02014b50) throw new Error('a damaged central directory');
    const method = buffer.readUInt16LE(at + 10);
    const size = buffer.readUInt32LE(at + 24);
    const nameLength = buffer.readUInt16LE(at + 28);
    const name = buffer.toString('utf8', at + 46, at + 46 + nameLength);
    const local = buffer.readUInt32LE(at + 42);
    const start = local + 30 + buffer.readUInt16LE(local + 26) + buffer.readUInt16LE(local + 28);
    const stored = buffer.subarray(start, start + buffer.readUInt32LE(at + 20));
    const bytes = method === 0 ? Buffer.from(stored) : zlib.inflateRawSync(stored);
    if (bytes.length !== size) throw new Error(`${name}: ${bytes.length} bytes, not ${size}`);
    parts.set(name, bytes);
    at += 46 + nameLength + buffer.readUInt16LE(at + 30) + buffer.readUInt16LE(at + 32);
  }
  return parts;
}

// libxlsxwriter stamps docProps/core.xml with the time the workbook was
// written (in UTC); kesit sets no time of its own, so two runs differ there
// and nowhere else. The stamp is checked to be a time of today, then set
// aside.
const WRITTEN = /(<dcterms:(?:created|modified)[^>]*>)([^<]*)(<\/dcterms:)/g;
function workbookParts(bytes, problems) {
  const parts = zipParts(Buffer.from(bytes));
  const core = (parts.get('docProps/core.xml') || Buffer.alloc(0)).toString('latin1');
  for (const [, , stamp] of core.matchAll(WRITTEN)) {
    const written = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(stamp) ? Date.parse(stamp) : NaN;
    if (!(Math.abs(written - Date.now()) < 86400000)) problems.push(`written at ${stamp}`);
  }
  parts.set('docProps/core.xml', Buffer.from(core.replace(WRITTEN, '$1(written)$3'), 'latin1'));
  return parts;
}

// Where two workbooks differ, part by part (nothing: the same).
function workbookDifferences(got, want) {
  const problems = [];
  let gotParts, wantParts;
  try {
    gotParts = workbookParts(got, problems);
    wantParts = workbookParts(want, problems);
  } catch (error) {
    return [String(error)];
  }
  const names = (parts) => Array.from(parts.keys()).sort().join(' ');
  if (names(gotParts) !== names(wantParts))
    problems.push(`parts ${names(gotParts)} vs ${names(wantParts)}`);
  for (const [name, bytes] of wantParts)
    if (gotParts.has(name) && !gotParts.get(name).equals(bytes))
      problems.push(`${name} differs (${gotParts.get(name).length} vs ${bytes.length} bytes)`);
  return problems;
}

// The command line's arguments for the page's options object.
function argumentsOf(options) {
  const args = [];
  for (const [key, value] of Object.entries(options)) {
    if (value === false) continue;
    args.push('--' + key.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase()));
    if (value !== true) args.push(String(value));
  }
  return args;
}

// A seeded generator, so that a failure is found again.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

function hostileLines(count) {
  const random = generator(20);
  const pieces = ['130', '3650', '3', '30', '60', '0', '-', '1e308', '1e-400', 'nan', 'inf', ',', '.',
    '"', ';', ';;', '\t', ' ', 'Kiriş', '\u00e7', '\ufffd', 'Fcd', 'Bw', 'Mg (kN·m)', '#', '1.175',
    '1,5E+03', '\u0000', '\xff', '00000000000000000000001', '9'.repeat(400)];
  const lines = [];
  for (let i = 0; i < count; ++i) {
    let line = '';
    for (let n = Math.floor(random() * 16); n > 0; --n)
      line += pieces[Math.floor(random() * pieces.length)];
    lines.push(line);
  }
  return Buffer.from(lines.join(random() < 0.5 ? '\n' : '\r\n') + '\n', 'latin1');
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', '--disable-gpu'],
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const consoleErrors = [];
  page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
  const pageUrl = 'file://' + path.resolve(html);
  const requests = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl && !url.startsWith('data:') && !url.startsWith('blob:')) {
      requests.push(url);
      request.abort();
    } else {
      request.continue();
    }
  });
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });

  // The typical section typed as in the window: Enter from field to field,
  // F9 to calculate, the results as the window shows them.
  const typical = ['130', '3650', '3', '30', '60', '0', '0', '1500', '800', '0', '0'];
  for (const text of typical) {
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
  }
  await page.keyboard.press('F9');
  const fieldValue = (id) => page.$eval('#' + id, (e) => e.value);
  const expected = native('', typical).output.toString().trim().split(';');
  check('F9 on the typical section', (await fieldValue('Edit12')).trim() === expected[0] &&
        (await fieldValue('Edit13')).trim() === expected[1],
        `${await fieldValue('Edit12')} ${await fieldValue('Edit13')} vs ${expected}`);
  check('the result field right-aligned to 7', (await fieldValue('Edit12')) === '  20.18',
        JSON.stringify(await fieldValue('Edit12')));
  const detail = await page.$eval('#detail', (e) => e.textContent);
  check('the detail in Turkish', detail.includes('Açıklık') && detail.includes('UYGUN') &&
        detail.includes('3Ø32'), detail);
  // A typed comma becomes a period; OK clicked.
  await page.click('#Edit8', { clickCount: 3 });
  await page.keyboard.type('1500,5');
  check('a typed comma is a period', (await fieldValue('Edit8')) === '1500.5', await fieldValue('Edit8'));
  await page.click('#BitBtn1');
  const typed = native('', ['130', '3650', '3', '30', '60', '0', '0', '1500.5', '800', '0', '0']);
  check('OK after a comma', (await fieldValue('Edit12')).trim() ===
        typed.output.toString().split(';')[0], await fieldValue('Edit12'));
  // The data error and a fault, in their boxes.
  const boxAfter = async (id, text) => {
    await page.click('#' + id, { clickCount: 3 });
    await page.keyboard.type(text);
    await page.keyboard.press('F9');
    const box = await page.$eval('#box', (e) => ({ open: e.open, caption: e.querySelector('.caption').textContent,
                                                    text: e.querySelector('.text').textContent }));
    if (box.open)
      await page.click('#boxOk');
    return box;
  };
  let box = await boxAfter('Edit4', '0');
  check('Datada Hata Var', box.open && box.text === 'Datada Hata Var' && box.caption === 'Warning',
        JSON.stringify(box));
  await boxAfter('Edit4', '30');
  for (const id of ['Edit8', 'Edit9'])
    await boxAfter(id, '0');
  box = await boxAfter('Edit10', '0');
  check('a fault', box.text === 'Invalid floating point operation.', JSON.stringify(box));
  await boxAfter('Edit8', '1500');
  await boxAfter('Edit9', '800');

  // The section drawn after OK: the outline of the 30 x 60 rectangle, a
  // circle for each bar the detail names (3Ø32 and 2Ø12), the tension
  // marked along the bottom at a span.
  const drawing = () => page.$eval('#drawing', (d) => {
    const outline = d.querySelector('svg polygon.outline');
    const tension = d.querySelector('svg line.tension');
    return { points: outline ? outline.getAttribute('points') : null,
             bars: d.querySelectorAll('svg circle.bar').length,
             tensionY: tension ? tension.getAttribute('y1') : null,
             text: d.textContent };
  });
  let drawn = await drawing();
  check('the section drawn at a span', drawn.points === '0,0 30,0 30,60 0,60' && drawn.bars === 5 &&
        drawn.tensionY === '60' && drawn.text.includes('3Ø32'), JSON.stringify(drawn));

  // At a support with shear forces: the answer kesit-calc gives there, the
  // stirrups and a verdict in the detail, the top marked in tension; with
  // shear beyond the section's limit, the verdict says no.
  const setField = async (id, value) => {
    await page.click('#' + id, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    if (value) await page.keyboard.type(value);
  };
  await page.select('#location', 'support');
  for (const [id, value] of [['shearVg', '6'], ['shearVq', '3'], ['shearVe', '0']])
    await setField(id, value);
  await page.keyboard.press('F9');
  const atSupport = native('', ['--location', 'support'].concat(typical)).output.toString().trim();
  const supportDetail = await page.$eval('#detail', (e) => e.textContent);
  drawn = await drawing();
  check('OK at a support', `${(await fieldValue('Edit12')).trim()};${(await fieldValue('Edit13')).trim()}` ===
        atSupport && supportDetail.includes('Mesnet') && supportDetail.includes('Kesme kontrolü: UYGUN; etriye Ø8/') &&
        supportDetail.includes('UYGUN') && !supportDetail.includes('YETERSİZ') &&
        drawn.tensionY === '0', `${atSupport} ${JSON.stringify(drawn)} ${supportDetail}`);
  await setField('shearVg', '90');
  await page.keyboard.press('F9');
  const tooMuch = await page.$eval('#detail', (e) => e.textContent);
  check('shear beyond the limit says YETERSİZ', tooMuch.includes('Kesme kontrolü: YETERSİZ'), tooMuch);
  await setField('shearVg', '');
  await setField('shearVq', '');
  await page.select('#location', 'span');

  // A table chosen: computed in the page, offered back with kesit-calc's
  // bytes.
  const table = path.join(root, 'tests/data/spreadsheets/turkish.csv');
  await (await page.$('#file')).uploadFile(table);
  await page.waitForSelector('#save:not([hidden])', { timeout: 10000 });
  const saved = await page.$eval('#save', async (a) => ({
    name: a.download, bytes: Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer())) }));
  check('a table offered back', saved.name === 'turkish-sonuc.csv' &&
        Buffer.from(saved.bytes).equals(native(fs.readFileSync(table), []).output), saved.name);

  // The table's results on the page: a row per section, the verdict the
  // table written by kesit-calc gives it, rows that are no answer or fail
  // their check marked.
  const mixed = path.join(os.tmpdir(), `kesit-mixed-${process.pid}.csv`);
  fs.writeFileSync(mixed, 'Kiriş;Fcd;Fyd;Pas Payı;Bw;D;Bt;Dt;Mg;Mq;Me;Mw\n' +
    'K1;130;3650;3;30;60;0;0;1500;800;0;0\n' +
    'K2;130;3650;3;0;60;0;0;1500;800;0;0\n' +
    'K3;130;3650;3;25;40;0;0;4000;3000;0;0\n');
  await (await page.$('#file')).uploadFile(mixed);
  await page.waitForFunction(() => document.querySelectorAll('#tableView tr').length === 4,
                             { timeout: 10000 });
  const shown = await page.$$eval('#tableView tr', (rows) => rows.map((r) => ({
    failing: r.className === 'failing', cells: Array.from(r.cells, (c) => c.textContent) })));
  const nativeRows = native(fs.readFileSync(mixed), ['--format', 'csv', '--detail']).output
    .toString().trim().split('\n').map((l) => l.split(';'));
  const [nativeHead] = nativeRows;
  const statusAt = nativeHead.indexOf('status'), checkAt = nativeHead.indexOf('check');
  const rowProblems = [];
  nativeRows.slice(1).forEach((cells, i) => {
    const row = shown[i + 1];
    const failing = cells[statusAt] !== 'results' || (cells[checkAt] || 'ok') !== 'ok';
    if (!row || row.cells[0] !== cells[0] || row.failing !== failing ||
        !row.cells.includes(cells[checkAt]) || !row.cells.includes(cells[statusAt]))
      rowProblems.push(`${cells[0]}: page ${JSON.stringify(row)}`);
  });
  const marks = shown.slice(1).map((r) => r.failing);
  check('a table shown on the page, failing rows marked', rowProblems.length === 0 &&
        marks.includes(true) && marks.includes(false) && shown[0].cells.includes('check'),
        rowProblems.join('; ') + ' ' + JSON.stringify(marks));
  fs.rmSync(mixed);
  // Ctrl+P: the section alone, its drawing kept, the table and buttons left out.
  await page.emulateMediaType('print');
  const printed = await page.evaluate(() => ['#tableSection', '#drawing', '#detail', '#Form1', '.buttons']
    .map((selector) => getComputedStyle(document.querySelector(selector)).display));
  await page.emulateMediaType(null);
  check('printed as one section', printed[0] === 'none' && printed[4] === 'none' &&
        printed.slice(1, 4).every((d) => d !== 'none'), JSON.stringify(printed));
  if (screenshot) {
    // The typical section at a support with shear forces, and the table.
    await page.select('#location', 'support');
    await setField('shearVg', '6');
    await setField('shearVq', '3');
    await page.click('#BitBtn1');
    await page.screenshot({ path: screenshot, fullPage: true });
    await setField('shearVg', '');
    await setField('shearVq', '');
    await page.select('#location', 'span');
  }

  // A workbook chosen comes back a workbook, as kesit-calc -o writes it.
  const workbookFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'kesit-workbooks-'));
  const workbooks = execFileSync('/usr/bin/python3', [path.join(root, 'tests/workbook_fixtures.py'),
                                                      workbookFolder]).toString().trim().split('\n');
  await page.click('#tableDetail');
  await (await page.$('#file')).uploadFile(workbooks[0]);
  await page.waitForFunction(() => document.getElementById('save').download.endsWith('.xlsx'),
                             { timeout: 10000 });
  const savedBook = await page.$eval('#save', async (a) => ({
    name: a.download, bytes: Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer())),
    messages: document.getElementById('tableMessages').textContent }));
  const wantBook = nativeWorkbook(fs.readFileSync(workbooks[0]), ['--detail', '--location', 'span']);
  const bookProblems = workbookDifferences(savedBook.bytes, wantBook.output);
  check('a workbook offered back', savedBook.name === 'kirisler-sonuc.xlsx' &&
        savedBook.messages === (wantBook.messages || 'Hesaplandı.') && bookProblems.length === 0,
        `${savedBook.name} ${JSON.stringify(savedBook.messages)} ${bookProblems.join('; ')}`);
  await page.click('#tableDetail');

  // The moments' signs chosen on the page reach kesit-calc as its
  // --moment-signs: a support's hogging as an analysis program exports it
  // is refused under magnitudes, and designed as its magnitude (the top
  // 13,80 cm2) under analysis, as the native program answers.
  for (const signs of ['magnitudes', 'analysis']) {
    const signedTable = path.join(workbookFolder, `isaretli-${signs}.csv`);
    const signedText = 'Kiriş;Konum;Beton;Çelik;Pas Payı;Bw;D;Mg (kN.m);Mq (kN.m);Me (kN.m)\n' +
                       'K1;mesnet;C30;B420C;5;30;60;-72,9;-19,44;160\n';
    fs.writeFileSync(signedTable, signedText);
    await page.select('#tableSigns', signs);
    await (await page.$('#file')).uploadFile(signedTable);
    await page.waitForFunction((name) => document.getElementById('save').download === name,
                               { timeout: 10000 }, `isaretli-${signs}-sonuc.csv`);
    const saved = await page.$eval('#save', async (a) => ({
      text: await (await fetch(a.href)).text(),
      messages: document.getElementById('tableMessages').textContent }));
    const want = spawnSync(calc, ['--location', 'span', '--moment-signs', signs],
                           { input: signedText, env: nativeEnv });
    check(`--moment-signs ${signs} from the page`, saved.text === want.stdout.toString() &&
          saved.messages === (want.stderr.toString() || 'Hesaplandı.') &&
          (signs === 'analysis' ? saved.text.includes(';13,80;0,00;results;')
                                : saved.text.includes('error: line 2 (K1): Mg -72,9 and Mq -19,44 at a support')),
          `${JSON.stringify(saved)} ${JSON.stringify(want.stdout.toString())}`);
  }
  await page.select('#tableSigns', 'magnitudes');

  // A phone's width: nothing runs off the side.
  await page.setViewport({ width: 380, height: 800 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  check("readable on a phone's width", overflow <= 0, `${overflow} px too wide`);
  await page.setViewport({ width: 1100, height: 900 });

  // window.kesit.run against kesit-calc, byte for byte: compared by digest
  // in the page, so that a large output need not leave it.
  const runs = [];
  const add = (name, input, options) => runs.push({ name, input, options });
  const fixtures = [path.join(root, 'tests/data/sections.txt')].concat(
    fs.readdirSync(path.join(root, 'tests/data/spreadsheets'))
      .filter((f) => /\.(csv|tsv)$/.test(f))
      .map((f) => path.join(root, 'tests/data/spreadsheets', f)));
  const optionSets = [{}, { format: 'json' }, { detail: true }, { format: 'csv' },
    { format: 'json', location: 'support', diameters: '14,16,20' }];
  for (const file of fixtures)
    for (const options of optionSets)
      add(path.relative(root, file), fs.readFileSync(file), options);
  const generated = execFileSync('python3', [path.join(root, 'bench/gen_sections.py'), '100000', '7'],
                                 { maxBuffer: 1 << 28 });
  add('100,000 generated lines', generated, {});
  add('100,000 generated lines', generated, { format: 'json' });
  add('100,000 generated lines', generated, { detail: true });
  const sheet = Buffer.from('Kiriş;Fcd;Fyd;Pas Payı;Bw;D;Bt;Dt;Mg;Mq;Me;Mw\n' +
    generated.toString().split('\n').filter((l) => l).slice(0, 20000)
      .map((l, i) => `K${i};${l.replace(/\./g, ',')}`).join('\n') + '\n');
  add('20,000 rows of a Turkish table', sheet, { detail: true });
  const hostile = hostileLines(10000);
  add('10,000 hostile lines', hostile, {});
  add('10,000 hostile lines', hostile, { format: 'json' });
  add('10,000 hostile lines', hostile, { format: 'csv' });
  add('an empty input', Buffer.alloc(0), {});
  for (const file of workbooks)
    for (const options of optionSets)
      add(path.basename(file), fs.readFileSync(file), options);
  add('a damaged workbook', Buffer.concat([Buffer.from('PK\x03\x04', 'latin1'), Buffer.alloc(100)]),
      {});

  let lines = 0;
  for (const run of runs) {
    const want = native(run.input, argumentsOf(run.options));
    const got = await page.evaluate(async (input64, options) => {
      const bytes = Uint8Array.from(atob(input64), (c) => c.charCodeAt(0));
      const started = performance.now();
      const result = window.kesit.runBytes(bytes, options);
      const seconds = (performance.now() - started) / 1000;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', result.output));
      return { digest: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''),
               length: result.output.length, status: result.status, seconds,
               head: new TextDecoder().decode(result.output.slice(0, 300)) };
    }, run.input.toString('base64'), run.options);
    const digest = crypto.createHash('sha256').update(want.output).digest('hex');
    const same = got.digest === digest && got.status === want.status;
    check(`${run.name} ${JSON.stringify(run.options)}`, same,
          `page ${got.length} bytes, status ${got.status}; native ${want.output.length} bytes, ` +
          `status ${want.status}; page begins ${JSON.stringify(got.head)}`);
    if (!run.name.endsWith('.xlsx'))
      lines += run.input.toString('latin1').split('\n').length - 1;
    if (run.name.startsWith('100,000'))
      console.log(`${run.name} ${JSON.stringify(run.options)}: ${Math.round(100000 / got.seconds)} lines/s in the page`);
  }
  // Workbooks written in the page (-o) against kesit-calc's, part by part,
  // with the same messages and exit status.
  let written = 0;
  for (const file of workbooks.concat([table]))
    for (const options of [{}, { detail: true }, { location: 'support', diameters: '14,16,20' }]) {
      const input = fs.readFileSync(file);
      const want = nativeWorkbook(input, argumentsOf(options));
      const got = await page.evaluate((input64, options) => {
        const bytes = Uint8Array.from(atob(input64), (c) => c.charCodeAt(0));
        const result = window.kesit.runBytes(bytes, Object.assign({ output: 'sonuc.xlsx' }, options));
        return { bytes: Array.from(result.output), messages: result.messages, status: result.status };
      }, input.toString('base64'), options);
      const problems = workbookDifferences(got.bytes, want.output);
      check(`-o .xlsx from ${path.basename(file)} ${JSON.stringify(options)}`,
            problems.length === 0 && got.messages === want.messages && got.status === want.status,
            `${problems.join('; ')}; page status ${got.status} ${JSON.stringify(got.messages)}; ` +
            `native status ${want.status} ${JSON.stringify(want.messages)}`);
      ++written;
    }
  fs.rmSync(workbookFolder, { recursive: true });

  // kesit.run on text, as a script would call it: the text kesit-calc
  // writes, to the byte-order mark a table written back keeps.
  const text = await page.evaluate(() => window.kesit.run('130;3650;3;30;60;0;0;1500;800;0;0\n'));
  check('kesit.run', text === '20.18;0.00\n', JSON.stringify(text));
  const turkish = fs.readFileSync(path.join(root, 'tests/data/spreadsheets/turkish.csv'));
  for (const [what, options, mark] of [['a table with a byte-order mark', {}, true],
                                       ['its JSON', { format: 'json' }, false]]) {
    const want = native(turkish, argumentsOf(options)).output;
    // Node keeps the mark: the page is given the file's text whole.
    const got = await page.evaluate((t, o) => window.kesit.run(t, o), turkish.toString('utf8'), options);
    const expected = want.toString('utf8');
    check(`kesit.run: ${what}`, want.length > 0 && got === expected && (got.charCodeAt(0) === 0xfeff) === mark,
          `${JSON.stringify(got.slice(0, 30))} vs ${JSON.stringify(expected.slice(0, 30))}`);
  }

  check('no console errors', consoleErrors.length === 0, consoleErrors.join('; '));
  check('no requests leave the page', requests.length === 0, requests.join(' '));
  await browser.close();
  for (const failure of failures) console.log('FAIL: ' + failure);
  if (failures.length) process.exit(1);
  console.log(`the page equals kesit-calc on ${runs.length} runs (${lines} input lines) and ` +
              `${written} workbooks written`);
}

main().catch((error) => { console.error(error); process.exit(1); });
