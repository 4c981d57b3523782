#!/usr/bin/env bash
# kesit-report end to end, read back with poppler's tools: the text of a
# typical sheet, page counts, embedded fonts, A4, data errors and faults with
# their own pages, and the exit statuses.
# usage: report_test.sh KESIT_REPORT DATA_DIR VERSION
set -u
report=$1
data=$2
version=$3
# shellcheck source=sheet_checks.sh
source "$(dirname "$0")/sheet_checks.sh"

# The typical section: 30 x 60, Mg 1500, Mq 800; a cover page, then its page.
SOURCE_DATE_EPOCH=1765756800 "$report" -o "$work/typical.pdf" 130 3650 3 30 60 0 0 1500 800 0 0 ||
    fail "typical sheet exited with $?"
text=$(pdftotext -layout "$work/typical.pdf" - 2>/dev/null)
# Numbers as Turkish typesetting writes them: a decimal comma, dots
# between thousands, the percent sign first.
contains "typical sheet" "$text" "Fcd" "130" "3.650" "kg/cm²" "Mu1 = 1,4 Mg + 1,6 Mq" "3.380,00" \
    "Ast = 20,18 cm²" "Asb = 0,00 cm²" "3Ø32" "2Ø12" "3,90 cm²" "tek donatılı" "Açıklık" \
    "Net beton örtüsü 25 mm" "etriye Ø8" "3.859,48" "0,514 ≤ 0,528" "%1,46" "UYGUN" \
    "Kesit $version" "15.12.2025" "Sayfa 2 / 2" "Ölçek 1:" "Bw = 30 cm" "Proje: —" "Revizyon: 0"
[ "$(pages "$work/typical.pdf")" = 2 ] || fail "typical sheet: $(pages "$work/typical.pdf") pages"
pdfinfo "$work/typical.pdf" | grep -q 'Page size: *595 x 842 pts (A4)' || fail "typical sheet is not A4"
fonts=$(pdffonts "$work/typical.pdf" | tail -n +3)
[ -n "$fonts" ] || fail "no fonts listed"
awk '$0 !~ / yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$/ {bad = 1} END {exit bad}' <<<"$fonts" ||
    fail "a font is not embedded: $fonts"
grep -q LiberationSans <<<"$fonts" || fail "not Liberation Sans: $fonts"

# Classes instead of strengths: the class beside the design strength it
# gives, by hand 30 / 1.5 = 20 MPa = 203.94 kg/cm2 and 420 / 1.15 = 365.22
# MPa = 3,724.18 kg/cm2.
"$report" -o "$work/classes.pdf" --concrete C30 --steel B420C 130 3650 3 30 60 0 0 1500 800 0 0 ||
    fail "classes sheet exited with $?"
text=$(pdftotext -layout "$work/classes.pdf" - 2>/dev/null)
contains "classes sheet" "$text" "C30/37" "fck / γmc = 30 / 1,5 = 20,00 MPa" "203,94 kg/cm²" \
    "B420C" "fyk / γms = 420 / 1,15 = 365,22 MPa" "3.724,18 kg/cm²"
grep -q "C30/37" <<<"$(pdftotext -layout "$work/typical.pdf" - 2>/dev/null)" &&
    fail "typical sheet names a class it was not given"

# Shear beside the typical section (bars 3Ø32 at 4.9 cm: d = 55.1 cm): by
# hand fctd = 10.40 kg/cm2, Vcr = 11.18 t, Vd = 1.4 * 10 + 1.6 * 5 = 22 t,
# Asw/s = (22 - 8.94) * 1000 / (3650 * 55.1) = 0.0649 cm2/cm, s = 15.49 cm
# between the zones; in them 8 * 1.2 cm of the top's Ø12 governs: Ø8/9.
"$report" -o "$work/shear.pdf" --shear 10,5,0,0 130 3650 3 30 60 0 0 1500 800 0 0 ||
    fail "shear sheet exited with $?"
text=$(pdftotext -layout "$work/shear.pdf" - 2>/dev/null)
contains "shear sheet" "$text" "Kesme donatısı" "Vu1 = 1,4 Vg + 1,6 Vq" "22,00" "Vcr = 0,65·fctd·bw·d" \
    "11,18" "0,0649" "15,49" "Ø8/9" "Ø8/15" "Etriye Ø8/9 2h=120, Ø8/15" "Kesme:" "UYGUN"
# An earthquake shear without the capacity shear: never UYGUN for the
# stirrups, and the sheet asks for Vcap; beyond Vmax nothing is designed.
"$report" -o "$work/shear-fails.pdf" --shear 10,5,8,0 130 3650 3 30 60 0 0 1500 800 0 0
text=$(pdftotext -layout "$work/shear-fails.pdf" - 2>/dev/null)
contains "shear without Vcap" "$text" "Kesme:" "YETERSİZ" "Vcap verin" "Vcap verilmedi"
grep -q "Kesme: *UYGUN" <<<"$text" && fail "shear without Vcap: UYGUN"
"$report" -o "$work/shear-max.pdf" --shear 100,50,0,0 130 3650 3 30 60 0 0 1500 800 0 0
# (Lines joined: the limit's sentence wraps anywhere.) Vd = 1.4 * 100 + 1.6
# * 50 = 220 t against 0.22 * 130 * 30 * 55.1 / 1000 = 47.28 t.
text=$(pdftotext "$work/shear-max.pdf" - 2>/dev/null | tr '\n' ' ')
contains "shear beyond Vmax" "$text" "Vd = 220,00 > Vmax = 47,28 t" "Etriye hesaplanmadı" "YETERSİZ"

# Three sections: the cover, a summary page, then one page each.
printf '130;3650;3;30;60;0;0;1500;800;0;0\n130;3650;3;30;60;0;0;6000;4000;0;0\n130;3650;3;30;60;100;12;3000;1500;0;0\n' |
    "$report" -o "$work/three.pdf" || fail "three sections exited with $?"
[ "$(pages "$work/three.pdf")" = 5 ] || fail "three sections: $(pages "$work/three.pdf") pages, not 5"
text=$(pdftotext -layout "$work/three.pdf" - 2>/dev/null)
contains "three sections" "$text" "özet" "Satır 1" "79,31" "56,05" "35,34" "Sayfa 5 / 5" \
    "T kesit, basınç bölgesi tablada" "YETERSİZ" "sığmıyor" "7Ø32 (4+3)"
# The passes beside the combinations wrap in their column: a case read
# with its lines joined.
contains "three sections" "$(pdftotext "$work/three.pdf" - 2>/dev/null | tr '\n' ' ')" \
    "çift donatılı, basınç donatısı akıyor"

# Bars that hold nothing are not called UYGUN: the issue's 25 x 50 beam
# with 3 bars of 32 mm exceeds 2 % and the ductility limit.
"$report" -o "$work/fails.pdf" 170 3724 4 25 50 0 0 1900 0 0 0 || fail "failing sheet exited with $?"
text=$(pdftotext -layout "$work/fails.pdf" - 2>/dev/null)
contains "failing sheet" "$text" "3Ø32" "3.101,71" "0,588 > 0,524" "YETERSİZ" "ρ > %2, c > c sınır"
grep -q "UYGUN" <<<"$text" && fail "failing sheet: UYGUN on a section whose check fails"

# A support: the top in tension, its share kept at the bottom; the cover
# says the moments were read as magnitudes. The same hogging entered with
# an analysis program's sign is refused under the default (no page, no
# verdict, exit status 1), and designed the same under --moment-signs
# analysis, which the cover says; a support's sagging moment under it gets
# no verdict, but the reason.
"$report" --location support -o "$work/support.pdf" 170 3724 4 25 50 0 0 1000 500 0 0 ||
    fail "support sheet exited with $?"
text=$(pdftotext -layout "$work/support.pdf" - 2>/dev/null)
contains "support sheet" "$text" "Mesnet" \
    "2Ø32" "4Ø16" "Mesnette alt donatı üst donatının 0,50'si: en az 0,50" "UYGUN" "çekme" \
    "Moment işaretleri" "Büyüklük olarak okundu (varsayılan)"
"$report" --location support -o "$work/signed.pdf" 170 3724 4 25 50 0 0 -1000 -500 0 0 \
    2>"$work/signed.err"
status=$?
[ "$status" = 1 ] || fail "signed support sheet under the default exited with $status, not 1"
[ "$(cat "$work/signed.err")" = "error: line 1: Mg -1000 and Mq -500 at a support: support moments are magnitudes of the hogging moment; give 1000 and 500, or --moment-signs analysis" ] ||
    fail "signed support sheet: said $(cat "$work/signed.err")"
text=$(pdftotext -layout "$work/signed.pdf" - 2>/dev/null)
contains "signed support sheet" "$text" "okunamadı" "Mg -1000 and Mq -500 at a support"
grep -qE "UYGUN|YETERSİZ" <<<"$text" && fail "signed support sheet: a verdict for a refused row"
"$report" --location support --moment-signs analysis -o "$work/analysis.pdf" \
    170 3724 4 25 50 0 0 -1000 -500 0 0 || fail "analysis support sheet exited with $?"
text=$(pdftotext -layout "$work/analysis.pdf" - 2>/dev/null)
contains "analysis support sheet" "$text" "2Ø32" "4Ø16" "UYGUN" \
    "Analiz programının işaretiyle okundu (--moment-signs analysis)"
# A table's row signed by an analysis program: its page shows each moment
# as given and, beneath, what the design took (−Mg, |Me|).
printf 'Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me\nK1;mesnet;170;3724;4;25;50;-1000;-500;-300\n' |
    "$report" --moment-signs analysis -o "$work/analysis-table.pdf" ||
    fail "analysis table sheet exited with $?"
text=$(pdftotext -layout "$work/analysis-table.pdf" - 2>/dev/null)
contains "analysis table sheet" "$text" "−1.000 t·cm" "−Mg = 1.000,00 t·cm" "−Mq = 500,00 t·cm" \
    "|Me| = 300,00 t·cm" "2Ø32" "UYGUN"
"$report" --location support --moment-signs analysis -o "$work/negative.pdf" \
    170 3724 4 25 50 0 0 1000 500 0 0 || fail "negative support sheet exited with $?"
text=$(pdftotext -layout "$work/negative.pdf" - 2>/dev/null)
contains "negative support sheet" "$text" "Hesap momenti Md negatif" "denetim yapılmadı"
grep -qE "UYGUN|YETERSİZ" <<<"$text" && fail "negative support sheet: a verdict without faces"

# A spreadsheet with names.
"$report" -o "$work/sheet.pdf" <"$data/turkish.csv" || fail "spreadsheet exited with $?"
# The cover, the summary and a page for each of its five sections.
[ "$(pages "$work/sheet.pdf")" = 7 ] || fail "spreadsheet: $(pages "$work/sheet.pdf") pages, not 7"
contains "spreadsheet" "$(pdftotext "$work/sheet.pdf" - 2>/dev/null)" "Kiriş K101" "Kiriş K105" "17,85"

# A data error and a fault get their own pages, with message and warnings.
printf '130;3650;3;0;0;0;0;0;0;0;0\n130;3650;3;30;60;0;0;0;0;0;0\n' |
    "$report" -o "$work/errors.pdf" || fail "errors exited with $?"
[ "$(pages "$work/errors.pdf")" = 4 ] || fail "errors: $(pages "$work/errors.pdf") pages, not 4"
# The program's own messages as the window shows them, each with its
# meaning in Turkish.
contains "errors" "$(pdftotext "$work/errors.pdf" - 2>/dev/null)" "Datada Hata Var" \
    "Fcd, Fyd, Bw ya da D sıfır: hesap yapılmadı." "Invalid floating point operation." \
    "Hesabın bir işleminin sonucu yok" "Dört moment de 0" "veri hatası" "hesap hatası"

# A malformed line: listed, the rest answered, exit status 1.
printf '130;3650\n130;3650;3;30;60;0;0;1500;800;0;0\n' | "$report" -o "$work/bad.pdf" 2>/dev/null
status=$?
[ $status = 1 ] || fail "malformed line: exit status $status, not 1"
contains "malformed line" "$(pdftotext "$work/bad.pdf" - 2>/dev/null)" "okunamadı" "20,18"

# Inputs as entered: a table in MPa and kN·m shows the user's own numbers
# and units, each converted value beneath (20 MPa / 0.0980665 = 203,94
# kg/cm²; -42,3 kN·m * 100 / 9.80665 = -431,34 t·cm); the title above the
# header names the project; the title block is on every page; the row's
# own columns are on its page.
cat >"$work/mpa.csv" <<'END'
Okul Binası A Blok

Kiriş;Kesit;Fcd (MPa);Fyd (MPa);Pas Payı (cm);Bw (cm);D (cm);Mg (kN·m);Mq (kN·m);Not
K101;Sol mesnet;20;365;4;30;60;-42,3;20;deneme notu
K102;Açıklık;20;365;4;30;60;250;120;
END
"$report" -o "$work/mpa.pdf" --engineer "Ayşe Yılmaz" --company "Yılmaz Mühendislik" \
    --building "A Blok" --revision A "$work/mpa.csv" || fail "entered sheet exited with $?"
contains "as entered" "$(pdftotext -layout "$work/mpa.pdf" - 2>/dev/null)" "20 MPa" \
    "= 203,94 kg/cm²" "−42,3 kN·m" "= −431,34 t·cm" "Kesit: Sol mesnet · Not: deneme notu"
count=$(pages "$work/mpa.pdf")
for page in $(seq 1 "$count"); do
    contains "title block, page $page" "$(pdftotext -layout -f "$page" -l "$page" "$work/mpa.pdf" -)" \
        "Proje: Okul Binası A Blok" "Yapı: A Blok" "Hesabı yapan: Ayşe Yılmaz (Yılmaz Mühendislik)" "Kontrol eden: —" \
        "Revizyon: A" "Sayfa $page / $count"
done
"$report" -o "$work/project.pdf" --project "Hastane" "$work/mpa.csv"
contains "--project" "$(pdftotext -layout "$work/project.pdf" -)" "Proje: Hastane"

# Points for those who want them: --decimal-mark . (thin spaces group).
"$report" -o "$work/points.pdf" --decimal-mark . 130 3650 3 30 60 0 0 1500 800 0 0
# (pdftotext gives the thin space as a space.)
contains "decimal points" "$(pdftotext -layout "$work/points.pdf" -)" "Ast = 20.18 cm²" \
    "3 380.00" "1.46 %"

# Long names and notes, and every word at least 12 pt inside the page: a
# 120-character name, a name of 10,000 characters in words and one without
# a space, a note of 10,000 characters. A title takes at most three lines,
# the name cut there with "…"; the name is whole at the end of its page.
inside() { # pdf: the words within 12 pt of an edge or beyond it
    pdftotext -bbox "$1" - | awk -F'"' '
        /<page / { w = $2; h = $4 }
        /<word / { if ($2 < 12 || $4 < 12 || $6 > w - 12 || $8 > h - 12) print }'
}
name=$(printf 'K%.0s' $(seq 1 120))
printf 'Kiriş;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq\n%s;130;3650;3;30;60;150;12;3000;1500\n' "$name" >"$work/long.csv"
"$report" -o "$work/long.pdf" "$work/long.csv" || fail "long name exited with $?"
outside=$(inside "$work/long.pdf")
[ -z "$outside" ] || fail "words outside the printable area: $outside"
pdftotext "$work/long.pdf" - | tr -d '\n' | grep -q "$name" || fail "the long name is not on the page"
words=$(for i in $(seq 1 1000); do printf 'kiriş%04d ' "$i"; done)
solid=$(printf 'K%.0s' $(seq 1 10000))
note=$(printf 'uzun not %.0s' $(seq 1 1111))
{
    echo 'Kiriş;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Not'
    echo "${words% };130;3650;3;30;60;150;12;3000;1500;kısa"
    echo "$solid;130;3650;3;30;60;0;0;1500;800;$note"
} >"$work/longer.csv"
"$report" -o "$work/longer.pdf" "$work/longer.csv" || fail "10,000-character names exited with $?"
outside=$(inside "$work/longer.pdf")
[ -z "$outside" ] || fail "10,000-character names: $(wc -l <<<"$outside") words outside the printable area"
# The names under "Kirişin tam adı", one a line, across page breaks: the
# title block and the next page's title left out (a new section's title
# ends it). Spaces go: pdftotext joins wrapped lines with one or none.
given=$(pdftotext "$work/longer.pdf" - 2>/dev/null | awk '
    $0 == "Kirişin tam adı" { if (name != "") print name; name = ""; on = 1; paused = 0; next }
    !on { next }
    /^Proje: / { paused = 1; next }
    paused && /^\f/ { paused = 2 }
    paused == 2 && /—/ { if ($0 ~ /\(devam\)$/) paused = 0; else { print name; name = ""; on = 0 }; next }
    !paused { name = name $0 }
    END { if (on) print name }' | tr -d ' ')
for whole in "${words% }" "$solid"; do
    grep -qxF "$(tr -d ' ' <<<"$whole")" <<<"$given" ||
        fail "a 10,000-character name is not whole at the end of its page"
done
for page in $(seq 3 "$(pages "$work/longer.pdf")"); do
    # The title, as wide as the page: its lines down to the subtitle or the
    # rule's first heading.
    title=$(pdftotext -f "$page" -l "$page" "$work/longer.pdf" - | awk '/^(Eşdeğer|Not:|Girdiler|Uyarılar|Kirişin tam adı|Tasarım)/ {exit} NF {print}' | head -5)
    lines=$(awk '/—/ {print NR; exit}' <<<"$title")
    [ -n "$lines" ] && [ "$lines" -le 3 ] || fail "page $page: the title is not within three lines: ${title:0:160}"
    grep -q '…' <<<"$title" || fail "page $page: the long name is not cut in the title"
done

# The summary alone, for a file of any size; no Qt warning without a
# runtime directory; progress at a terminal.
printf '130;3650;3;30;60;0;0;1500;800;0;0\n%.0s' 1 2 3 >"$work/three.txt"
env -u XDG_RUNTIME_DIR "$report" -o "$work/summary.pdf" --summary-only "$work/three.txt" \
    2>"$work/summary.err" || fail "--summary-only exited with $?"
[ "$(pages "$work/summary.pdf")" = 2 ] || fail "--summary-only: $(pages "$work/summary.pdf") pages"
[ ! -s "$work/summary.err" ] || fail "messages on standard error: $(cat "$work/summary.err")"
script -qec "'$report' -o '$work/progress.pdf' '$work/three.txt'" /dev/null >"$work/progress.out"
grep -q "3 / 3 sections" "$work/progress.out" || fail "no progress at a terminal: $(cat "$work/progress.out")"
# More than 2,000 pages are announced, with their count, before a page is
# written; here the writing stops at a file-size limit, as on a full disk,
# after a few pages: no sheet, nothing left behind.
for i in $(seq 1 2001); do echo '130;3650;3;30;60;0;0;1500;800;0;0'; done >"$work/many.txt"
mkdir "$work/many"
(trap '' XFSZ; ulimit -f 64; exec "$report" -o "$work/many/many.pdf" "$work/many.txt") 2>"$work/many.err"
status=$?
grep -qE "writing 2[0-9]{3} pages" "$work/many.err" || fail "no page count: $(cat "$work/many.err")"
grep -q -- "--summary-only" "$work/many.err" || fail "no word of --summary-only"
[ $status = 2 ] || fail "a sheet beyond a file-size limit: exit status $status, not 2"
[ -z "$(ls -A "$work/many")" ] || fail "a sheet beyond a file-size limit left $(ls -A "$work/many")"

# Big inputs are read again for each pass, not held: standard input from a
# pipe (kept in a temporary file meanwhile) or from a file gives the sheet
# a file gives.
SOURCE_DATE_EPOCH=1765756800 "$report" -o "$work/file.pdf" "$data/project.csv"
cat "$data/project.csv" | SOURCE_DATE_EPOCH=1765756800 "$report" -o "$work/pipe.pdf" ||
    fail "a pipe exited with $?"
SOURCE_DATE_EPOCH=1765756800 "$report" -o "$work/redirected.pdf" - <"$data/project.csv" ||
    fail "a redirected file exited with $?"
for from in pipe redirected; do
    [ "$(pdftotext "$work/$from.pdf" -)" = "$(pdftotext "$work/file.pdf" -)" ] ||
        fail "the sheet from a $from is not the file's"
done

# Refusals: a header that cannot be used, no output file, wrong usage.
"$report" -o "$work/unit.pdf" <"$data/unknown_unit.csv" 2>/dev/null
status=$?
[ $status = 2 ] || fail "unknown unit: exit status $status, not 2"
[ ! -e "$work/unit.pdf" ] || fail "a sheet was written for a header that cannot be used"
"$report" 130 3650 3 30 60 0 0 1500 800 0 0 2>/dev/null
[ $? = 2 ] || fail "without -o the exit status is not 2"

# A sheet is written whole or not at all. Whatever fails, the PDF already
# there stays as it was, the exit status is 2 and one line says why.
cp "$work/typical.pdf" "$work/kept.pdf"
cp "$data/turkish.csv" "$work/kirisler.csv"
cp "$work/kirisler.csv" "$work/kirisler.orig"
: >"$work/empty.txt"
printf '\320\317\021\340\241\261\032\341rest of an OLE file' >"$work/old.xls"
unchanged() { # what, status, file, original, stderr
    [ "$2" = 2 ] || fail "$1: exit status $2, not 2"
    cmp -s "$3" "$4" || fail "$1: $3 was changed"
    [ "$(wc -l <"$5")" = 1 ] || fail "$1: not one line on standard error: $(cat "$5")"
    [ -z "$(find "$work" -name '.*.pdf.*')" ] || fail "$1: left $(find "$work" -name '.*.pdf.*')"
}
while IFS='|' read -r what input; do
    "$report" -o "$work/kept.pdf" $input 2>"$work/refused.err"
    unchanged "$what" $? "$work/kept.pdf" "$work/typical.pdf" "$work/refused.err"
done <<END
a missing input|$work/no-such.csv
a header that cannot be used|$data/unknown_unit.csv
no sections|$work/empty.txt
an .xls|$work/old.xls
END
# The input is never the output: named, or as standard input, also with
# --force and also when the output is named .pdf.
"$report" -o "$work/kirisler.csv" "$work/kirisler.csv" 2>"$work/refused.err"
unchanged "the input as output" $? "$work/kirisler.csv" "$work/kirisler.orig" "$work/refused.err"
grep -qF "the output $work/kirisler.csv is the input $work/kirisler.csv" "$work/refused.err" ||
    fail "the refusal does not name both: $(cat "$work/refused.err")"
"$report" --force -o "$work/kirisler.csv" - <"$work/kirisler.csv" 2>"$work/refused.err"
unchanged "standard input as output" $? "$work/kirisler.csv" "$work/kirisler.orig" "$work/refused.err"
"$report" -o "$work/kept.pdf" <"$work/kept.pdf" 2>"$work/refused.err"
unchanged "a PDF read as its own input" $? "$work/kept.pdf" "$work/typical.pdf" "$work/refused.err"
# An output not named .pdf only with --force; .PDF is a PDF's name too.
"$report" -o "$work/sheet.txt" 130 3650 3 30 60 0 0 1500 800 0 0 2>"$work/refused.err"
status=$?
[ $status = 2 ] && [ ! -e "$work/sheet.txt" ] || fail "an output not named .pdf: status $status"
grep -q -- "--force" "$work/refused.err" || fail "no word of --force: $(cat "$work/refused.err")"
"$report" --force -o "$work/sheet.txt" 130 3650 3 30 60 0 0 1500 800 0 0 &&
    [ "$(pages "$work/sheet.txt")" = 2 ] || fail "--force did not write the sheet"
"$report" -o "$work/SHEET.PDF" 130 3650 3 30 60 0 0 1500 800 0 0 || fail ".PDF refused"
"$report" --help | grep -q -- "--force" || fail "--help does not list --force"
# A write that fails: a file-size limit cuts the sheet (SIGXFSZ ignored, as
# a shell may have it), and a folder that does not exist.
(trap '' XFSZ; ulimit -f 40; exec "$report" -o "$work/kept.pdf" "$data/turkish.csv") 2>"$work/refused.err"
unchanged "a file-size limit" $? "$work/kept.pdf" "$work/typical.pdf" "$work/refused.err"
grep -q "cannot write $work/kept.pdf: File too large" "$work/refused.err" ||
    fail "a file-size limit: $(cat "$work/refused.err")"
"$report" -o "$work/no/such/dir/x.pdf" 130 3650 3 30 60 0 0 1500 800 0 0 2>/dev/null
[ $? = 2 ] || fail "an unwritable folder does not give exit status 2"
# A sheet replaced whole keeps the permissions of the one it replaces.
chmod 640 "$work/kept.pdf"
"$report" -o "$work/kept.pdf" 130 3650 3 30 60 0 0 1000 800 0 0 || fail "replacing exited with $?"
[ "$(stat -c %a "$work/kept.pdf")" = 640 ] || fail "the replaced sheet's mode is $(stat -c %a "$work/kept.pdf")"
[ "$("$report" --version)" = "kesit-report $version" ] || fail "--version"
"$report" --help | grep -q -- "--output" || fail "--help does not list --output"

[ $failures -eq 0 ] || exit 1
echo "all kesit-report checks passed"
