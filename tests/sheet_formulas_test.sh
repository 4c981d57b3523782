#!/usr/bin/env bash
# The shear's formulas on the sheet as a checker follows them, read back
# with pdftotext: each in the units it is evaluated in, its values
# substituted, its result and, where the sheet's unit differs, the result
# in it; the analysis's earthquake shear VE named apart from TBDY's
# capacity shear Ve. The expected values are worked by hand below.
# usage: sheet_formulas_test.sh KESIT_REPORT KESIT_CALC
set -u
report=$1
calc=$2
# shellcheck source=sheet_checks.sh
source "$(dirname "$0")/sheet_checks.sh"
# A page's text without blanks or line breaks: a formula wrapped anywhere
# (after "kg/", between two columns' lines) reads whole.
squeezed() { pdftotext -f "$2" -l "$2" "$1" - 2>/dev/null | tr -d ' \n'; }
contains_squeezed() { # what, text, expected...
    local what=$1 text=$2
    shift 2
    for expected in "$@"; do
        grep -qF -- "$(tr -d ' ' <<<"$expected")" <<<"$text" || fail "$what: no '$expected'"
    done
}

# A support that resists earthquake, Fcd 170 kg/cm², Fyd 3650, 30 x 60,
# cover 4, Mg 1500, Mq 800, Me 2000; Vg 10, Vq 5, VE 8, Vw 0, Vcap 40 t.
# The top in tension under Mu3 = 1500 + 800 + 2000 = 4300 t·cm: 4Ø32 in
# one layer, their centroid 25 + 8 + 32 / 2 = 49 mm from the face, so
# d = 60 - 4.90 = 55.10 cm (bw 300 mm, d 551 mm).
#   fck  = 1.5 * 170 * 0.0980665 = 25.00696 MPa
#   fctd = 0.35 * sqrt(25.00696) / 1.5 = 0.35 * 5.000696 / 1.5
#        = 1.166829 MPa = 1.166829 / 0.0980665 = 11.8983 kg/cm²
#   Vcr  = 0.65 * 11.8983 * 30 * 55.10 = 12784.1 kg = 12.78 t
#   Vc   = 0.8 * 12.784 = 10.227 t
#   TS500 Vmax = 0.22 * 170 * 30 * 55.10 = 61822 kg = 61.82 t
#   TBDY  Vmax = 0.85 * 5.000696 * 300 * 551 = 702,623 N
#              = 702623 / 9806.65 = 71.648 t: TS500's, the smaller, governs
#   Vd = max(|Vu|, |Vcap|): Vu3 = 10 + 5 + 8 = 23 t < 40 t, so Vd = 40 t
#   between the zones: Asw/s = (40 - 10.227) * 1000 / (3650 * 55.10)
#        = 29773 / 201115 = 0.14804 cm²/cm; the least
#        0.3 * 11.8983 * 30 / 3650 = 0.029338 cm²/cm
#   in the zones E = max(40 - |10 + 5|, 8) = 25 t > Vd / 2 = 20 t: no
#        concrete, Asw/s = 40 * 1000 / 201115 = 0.19889 cm²/cm
#   two legs of Ø8: Asw = 2 * 0.50265 = 1.005 cm²; s = 1.00531 / 0.14804
#        = 6.79 cm between the zones, 1.00531 / 0.19889 = 5.05 cm in them
"$report" -o "$work/support.pdf" --location support --shear 10,5,8,0,40 \
    170 3650 4 30 60 0 0 1500 800 2000 0 || fail "the support's sheet exited with $?"
page=$(squeezed "$work/support.pdf" 2)
contains_squeezed "support" "$page" \
    "fck = 1,5·fcd = 1,5·170,00·0,0980665 = 25,01 MPa" \
    "fctd = 0,35·√fck / 1,5 = 0,35·√25,01 / 1,5 = 1,167 MPa = 11,90 kg/cm²" \
    "Vcr = 0,65·fctd·bw·d = 0,65·11,90·30·55,10 kg = 12,78 t" \
    "Vc = 0,8·Vcr = 0,8·12,78 = 10,23 t" \
    "Vmax = 0,22·fcd·bw·d = 0,22·170,00·30·55,10 kg = 61,82 t" \
    "Vmax = 0,85·√fck·bw·d = 0,85·√25,01·300·551 N = 71,65 t" \
    "TS500, belirleyici: Vd = 40,00 ≤ Vmax = 61,82 t" \
    "Asw/s = (Vd − Vc)·1000 / (fywd·d) = (40,00 − 10,23)·1000 / (3.650,00·55,10) = 0,1480 cm²/cm" \
    "en az Asw/s = 0,3·fctd·bw / fywd = 0,3·11,90·30 / 3.650,00 = 0,0293 cm²/cm" \
    "E = en büyük (|Vcap| − |Vg + Vq|, |VE|) = en büyük (|40| − |10 + 5|, |8|) = 25,00 t > Vd / 2 = 20,00 t" \
    "Asw/s = Vd·1000 / (fywd·d) = 40,00·1000 / (3.650,00·55,10) = 0,1989 cm²/cm" \
    "s = Asw / (Asw/s)" "1,005 / 0,1989 = 5,05 cm" "1,005 / 0,1480 = 6,79 cm" \
    "VE = 8 t" "Vu3 = Vg + Vq + VE = 10 + 5 + 8" "Vu5 = 0,9 Vg − VE = 0,9·10 − 8" \
    "Mu3 = Mg + Mq + Me = 1.500 + 800 + 2.000" "Mu5 = 0,9 Mg − Me = 0,9·1.500 − 2.000"
# The formulas in MPa say so: never the old "√fck / 1,5 = 11,90 kg/cm²".
grep -qF "/1,5=11,90kg/cm²" <<<"$page" && fail "support: fctd in kg/cm² straight from √fck"
# On a section's own page Ve names nothing: the earthquake's shear is VE.
grep -qP 'Ve(?![a-zA-Z])' <<<"$page" && fail "support: 'Ve' on a section's page"

# Without earthquake, and Vd within the concrete's share: Vg 2, Vq 1 t
# on the span of 30 x 60 (Fcd 130, Fyd 3650, cover 3), bars 3Ø32 at
# 25 + 8 + 16 = 49 mm: d = 55.10 cm.
#   fck  = 1.5 * 130 * 0.0980665 = 19.12297 MPa
#   fctd = 0.35 * sqrt(19.12297) / 1.5 = 0.35 * 4.372982 / 1.5
#        = 1.020363 MPa = 10.4048 kg/cm²
#   Vcr = 0.65 * 10.4048 * 30 * 55.10 = 11179.4 kg = 11.18 t
#   Vd = 1.4 * 2 + 1.6 * 1 = 4.40 t <= Vcr: the least stirrups,
#        0.3 * 10.4048 * 30 / 3650 = 0.025656 cm²/cm
#   TS500 Vmax = 0.22 * 130 * 30 * 55.10 = 47275.8 kg = 47.28 t, no TBDY
"$report" -o "$work/span.pdf" --shear 2,1,0,0 130 3650 3 30 60 0 0 1500 800 0 0 ||
    fail "the span's sheet exited with $?"
page=$(squeezed "$work/span.pdf" 2)
contains_squeezed "span" "$page" \
    "fck = 1,5·fcd = 1,5·130,00·0,0980665 = 19,12 MPa" \
    "0,35·√19,12 / 1,5 = 1,020 MPa = 10,40 kg/cm²" \
    "Vcr = 0,65·fctd·bw·d = 0,65·10,40·30·55,10 kg = 11,18 t" \
    "Vd ≤ Vcr (4,40 ≤ 11,18 t): en az donatı, Asw/s = 0,3·fctd·bw / fywd = 0,3·10,40·30 / 3.650,00 = 0,0257 cm²/cm" \
    "Vmax = 0,22·fcd·bw·d = 0,22·130,00·30·55,10 kg = 47,28 t" "deprem yok" \
    "Deprem kesmesi yok: sarılma bölgelerinde beton katkısı alınır"
grep -qF "0,85·√fck" <<<"$page" && fail "span: TBDY's limit on a section without earthquake"

# A beam of a table with the analysis's earthquake shear in a Ve column:
# each support's page names it VE and the capacity shear the beam gives
# Vcap = Ve; the beam's page works Ve out.
header='Kiriş;Konum;Fcd;Fyd;Pas payı;Bw;D;Mg;Mq;Me;Vg;Vq;Ve;ln (m)'
rows=('K1;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;6;5,4'
    'K1;açıklık;170;3650;5;30;60;1200;600;0;;;;5,4'
    'K1;sağ mesnet;170;3650;5;30;60;1000;500;1500;10;5;6;5,4')
printf '%s\n' "$header" "${rows[@]}" >"$work/beam.csv"
"$report" -o "$work/beam.pdf" "$work/beam.csv" || fail "the beam's sheet exited with $?"
for support in 3 5; do
    page=$(squeezed "$work/beam.pdf" "$support")
    contains_squeezed "beam, page $support" "$page" "VE = 6 t" "Vcap = Ve ="
done
# Each end's Vdy is the simple beam's, |Vg + Vq| = |10 + 5| = 15 t less
# (Hi - Hj) / ln = (1500 - 1500) / 540 = 0: 15 t; Mp is 1.4 times each Mr,
# the factor and the Mr substituted.
contains_squeezed "beam's page" "$(squeezed "$work/beam.pdf" 6)" \
    "Vdy = |Vg + Vq| − (Hi − Hj) / ln = 15,00 − (1.500,00 − 1.500,00) / 540 = 15,00 t" \
    "Mp = 1,4·Mr: Mp üst = 1,4·" "Ve = Vdy + (Mp,i + Mp,j) / ln: sol 15,00 + " ", sağ 15,00 + "
# The column keeps its stable name: headed VE it reads as Ve did.
sed '1s/;Ve;/;VE;/' "$work/beam.csv" >"$work/beam-VE.csv"
[ "$("$calc" --format json "$work/beam.csv")" = "$("$calc" --format json "$work/beam-VE.csv")" ] ||
    fail "a column headed VE reads otherwise than Ve"
grep -q '"Ve":6' <<<"$("$calc" --format json "$work/beam.csv")" ||
    fail "JSON's key for the earthquake's shear is no longer Ve"

[ "$failures" = 0 ] || exit 1
echo "sheet formulas: ok"
