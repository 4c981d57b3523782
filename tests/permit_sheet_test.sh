#!/usr/bin/env bash
# The sheet as it goes into a permit file, read back with poppler's tools:
# a building of 15 sections (supports and spans, shear columns, classes,
# names of 60 characters) gives the cover, the summary and a page per
# section, every word inside the margins; the cover states the design
# basis, lists each section's page and has the signature block; names and
# the title block's cells are whole.
# A section with every warning at once goes over two pages at most.
# usage: permit_sheet_test.sh KESIT_REPORT DATA_DIR EVERY_WARNING_SHEET
set -u
report=$1
data=$2
every_warning=$3
# shellcheck source=sheet_checks.sh
source "$(dirname "$0")/sheet_checks.sh"
page_text() { pdftotext -f "$2" -l "$2" "$1" - 2>/dev/null; }
# A page's text without line breaks and blanks: a name wrapped over lines
# reads whole.
squeezed() { page_text "$1" "$2" | tr -d ' \n'; }
# Words beyond the page's 40 pt side margins, or within 12 pt of its top
# or foot.
outside() {
    pdftotext -bbox "$1" - | awk -F'"' '
        /<page / { w = $2; h = $4; page++ }
        /<word / { if ($2 < 39.5 || $6 > w - 39.5 || $4 < 12 || $8 > h - 12) print "page " page ": " $0 }'
}

project="Okul Binası Güçlendirme Projesi, Ankara Çankaya (C30/37, B420C)"
SOURCE_DATE_EPOCH=1765756800 "$report" -o "$work/building.pdf" --project "$project" \
    --building "A Blok" --engineer "Ayşe Yılmaz" --company "Yılmaz Mühendislik" \
    --engineer-reg 12345 --checker "Mehmet Demir" --checker-reg 67890 --revision 2 --dts 3a \
    "$data/building15.csv" || fail "the building's sheet exited with $?"
count=$(pages "$work/building.pdf")

# The cover: the job, the design basis, the signatures (lines joined: a
# sentence may wrap anywhere).
cover=$(pdftotext -layout -f 1 -l 1 "$work/building.pdf" - 2>/dev/null)
cover_squeezed=$(tr -d ' \n' <<<"$cover")
for expected in "Betonarme kiriş kesitleri" "15 kesit" "$project" "A Blok" "Yılmaz Mühendislik" \
    "15.12.2025" "TS500:2000" "TBDY 2018" "Beton C30/37: fck = 30 MPa, γmc = 1,5" \
    "fcd = 20,00 MPa = 203,94 kg/cm²" "Donatı çeliği B420C: fyk = 420 MPa, γms = 1,15" \
    "fyd = 365,22 MPa = 3.724,18 kg/cm²" "DTS 3a" "Mu1 = 1,4 Mg + 1,6 Mq" "Mu5 = 0,9 Mg − Me" \
    "Net beton örtüsü 25 mm" "etriye Ø8" "agrega 22 mm" "kg/cm², cm, cm², t·cm" \
    "Hesabı yapan" "Kontrol eden" "Ad soyad:" "Oda sicil no:" "İmza:" "12345" "67890" \
    "Mehmet Demir" "Özet tablosu"; do
    grep -qF -- "$(tr -d ' ' <<<"$expected")" <<<"$cover_squeezed" || fail "cover: no '$expected'"
done
grep -q "girildiği gibi" <<<"$cover" && fail "cover: strengths 'as entered' for a run of classes"

# Each section the cover lists by page starts on that page: a name's first
# two words, then the first number followed by a column's gap or the line's end.
listed=0
while read -r first second; do
    key="$first $second"
    page=$(grep -oP "\Q$key\E.*? \K[0-9]+(?= {2,}|$)" <<<"$cover" | head -1)
    [ -n "$page" ] || { fail "cover: '$key' not listed with a page"; continue; }
    listed=$((listed + 1))
    page_text "$work/building.pdf" "$page" | head -3 | grep -qF "$key" ||
        fail "cover: '$key' is not on page $page"
done < <(awk -F';' 'NR > 1 {print $1}' "$data/building15.csv" | awk '{print $1, $2}' | tr -d ',')
[ "$listed" = 15 ] || fail "cover: $listed sections listed with their page, not 15"

# Every page's title block whole: the project's name, the checker.
for page in $(seq 1 "$count"); do
    text=$(squeezed "$work/building.pdf" "$page")
    for expected in "Proje:$project" "Kontroleden:MehmetDemir" "Sayfa$page/$count"; do
        grep -qF -- "$(tr -d ' ' <<<"$expected")" <<<"$text" ||
            fail "page $page: title block without '$expected'"
    done
done

# The summary on its own pages after the cover, names of 60 characters
# whole in it.
summary=$(pdftotext "$work/building.pdf" - | grep -c "Kiriş kesitleri: özet")
[ "$summary" -ge 1 ] || fail "no summary"
# The name column's words, in order (the column ends 124 pt right of the
# margin), with no blanks: a name wrapped over lines reads whole.
summary_text=$(pdftotext -f 2 -l $((1 + summary)) -bbox "$work/building.pdf" - |
    awk -F'"' '/<word / && $2 < 163 { sub(/.*">/, ""); sub(/<\/word>.*/, ""); printf "%s", $0 }')
while read -r name; do
    grep -qF -- "$(tr -d ' ' <<<"$name")" <<<"$summary_text" || fail "summary: '$name' not whole"
done < <(awk -F';' 'NR > 1 {print $1}' "$data/building15.csv")

outside=$(outside "$work/building.pdf")
[ -z "$outside" ] || fail "words outside the margins: $(head -5 <<<"$outside")"

# A page per section: the cover, the summary's pages, then 15 pages, none
# of them a continuation.
[ "$count" = $((1 + summary + 15)) ] ||
    fail "the building's sheet has $count pages, not 1 + $summary + 15"
continued=$(pdftotext "$work/building.pdf" - | grep -c "(devam)")
[ "$continued" = 0 ] || fail "$continued sections go on over a second page"

# Every warning at once: the cover and two pages at most, each warning
# given (a bullet each), every word inside the margins.
every=$(SOURCE_DATE_EPOCH=1765756800 "$every_warning" "$work/warnings.pdf" 2>/dev/null) ||
    fail "the every-warning sheet exited with $?"
warned=$(pages "$work/warnings.pdf")
[ -n "$warned" ] && [ "$warned" -le 3 ] || fail "every warning: ${warned:-no} pages, not at most 1 + 2"
bullets=$(pdftotext "$work/warnings.pdf" - | grep -o "•" | wc -l)
# As many as the program has warnings (the sheet's maker says how many).
[ -n "$every" ] && [ "$bullets" = "$every" ] ||
    fail "every warning: $bullets warnings on the pages, not ${every:-?}"
outside=$(outside "$work/warnings.pdf")
[ -z "$outside" ] || fail "every warning: words outside the margins: $(head -5 <<<"$outside")"

# --units si: the SI values beside the method's, converted by hand through
# standard gravity; without it, none.
section=(--shear 10,5,8,0,30 130 3650 3 30 60 0 0 1500 800 0 0)
"$report" -o "$work/si.pdf" --units si "${section[@]}" || fail "--units si exited with $?"
si=$(pdftotext -f 2 -l 2 "$work/si.pdf" - 2>/dev/null | tr '\n' ' ')
# Fcd 130 kg/cm² × 0.0980665 = 12.748645 MPa; Fyd 3650 × 0.0980665 =
# 357.942725 MPa; Mg 1500 t·cm × 0.0980665 = 147.09975 kN·m; Mu1 = 1.4 ×
# 1500 + 1.6 × 800 = 3380 t·cm = 331.46477 kN·m; Vu1 = 1.4 × 10 + 1.6 × 5 =
# 22 t = 215.7463 kN, Vu3 = 10 + 5 + 8 = 23 t = 225.55295 kN.
contains "--units si" "$si" "3.380,00" "t·cm" "= 12,75 MPa" "= 357,94 MPa" "= 147,10 kN·m" \
    "Mu1 = 331,46" "215,75" "225,55" "fywd = 357,94" "mm²"
# The program's Ast as the page shows it, in cm², and the same in mm².
ast=$(grep -oP 'Program sonucu: Ast = \K[0-9.,]+(?= cm²)' <<<"$si")
ast_mm=$(grep -oP 'Ast = \K[0-9.,]+(?= mm²)' <<<"$si" | head -1)
[ -n "$ast" ] && [ "$(tr -d '.,' <<<"$ast" | sed 's/^0*//')" = "$(tr -d '.' <<<"$ast_mm")" ] ||
    fail "--units si: Ast = $ast cm² shown as ${ast_mm:-nothing} mm²"
"$report" -o "$work/method.pdf" "${section[@]}" || fail "the method's units exited with $?"
# The shear's formulas evaluated in MPa (fck and fctd, TBDY's Vmax in N of
# MPa and mm) are the method's own and state their units; no other value
# is in SI.
method=$(pdftotext -f 2 -l 2 "$work/method.pdf" - 2>/dev/null | tr '\n' ' ' |
    perl -pe 's/fck = 1,5·fcd = .*? kg\/cm²\.//; s/TBDY 2018 \(MPa, mm\): Vmax = .*? N = [0-9.,]+ t;//')
grep -qE "kN|MPa|mm²|SI" <<<"$method" && fail "without --units si: SI on the section's page"
outside=$(outside "$work/si.pdf")
[ -z "$outside" ] || fail "--units si: words outside the margins: $(head -5 <<<"$outside")"

[ $failures -eq 0 ] || exit 1
echo "all permit sheet checks passed"
