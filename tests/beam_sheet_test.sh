#!/usr/bin/env bash
# A beam's page on the sheet, read back with pdftotext: a table of three
# rows (both supports and the span, ln given) gives the rows' pages, then
# the beam's page with its elevation and its capacity shear; the numbers
# are those kesit-calc's JSON gives for the same table, written as the
# sheet writes numbers. A passing beam is UYGUN, one whose capacity shear
# exceeds the section's limit YETERSİZ with the warning's sentence.
# usage: beam_sheet_test.sh KESIT_REPORT KESIT_CALC DATA_DIR
set -u
report=$1
calc=$2
data=$3
# shellcheck source=sheet_checks.sh
source "$(dirname "$0")/sheet_checks.sh"

# The JSON line of a beam, its numbers as the sheet writes them (two
# decimals, a decimal comma, dots between thousands): one "key value" a line.
beam_numbers() { # table
    "$calc" --format json "$1" | python3 -c '
import json, sys
def sheet(x):
    return f"{x:,.2f}".replace(",", " ").replace(".", ",").replace(" ", ".")
for line in sys.stdin:
    d = json.loads(line)
    if "beam" not in d:
        continue
    print("ok", d["ok"])
    for e in d["ends"]:
        side = e["side"]
        for key in ("Mr_top", "Mr_bottom", "Mp_top", "Mp_bottom", "Vdy", "Ve"):
            print(side + "_" + key, sheet(e[key]))
    for i, s in enumerate(d["sum_of_moments"]):
        print("sum" + str(i), sheet(s))
    print("warnings", " ".join(w["code"] for w in d["warnings"]))
'
}
number() { awk -v k="$1" '$1 == k {print $2}' <<<"$2"; }

header='Kiriş;Konum;Fcd;Fyd;Pas payı;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m)'
# K101 of the docs' picture: both supports and the span, ln 5,4 m.
cp "$data/beam.csv" "$work/passes.csv"
# A short beam under large moments (ln 1,6 m: not deep, 2.5 D = 1,5 m, but
# its zones overlap, 4 D = 2,4 m): Ve far beyond the web's limit; the
# vertical loads' shear at the faces from a Vdy column.
printf '%s\n' "$header;Vdy" 'K102;sol mesnet;170;3650;5;30;60;1500;800;3000;10;5;1,6;20' \
    'K102;açıklık;170;3650;5;30;60;800;400;0;;;1,6;' \
    'K102;sağ mesnet;170;3650;5;30;60;1500;800;3000;12;6;1,6;22' >"$work/fails.csv"

for name in passes fails; do
    "$report" -o "$work/$name.pdf" "$work/$name.csv" || fail "$name: exited with $?"
    # The cover, the summary, the three rows' pages, the beam's.
    [ "$(pages "$work/$name.pdf")" = 6 ] || fail "$name: $(pages "$work/$name.pdf") pages, not 6"
    numbers=$(beam_numbers "$work/$name.csv")
    [ -n "$numbers" ] || { fail "$name: kesit-calc gave no beam"; continue; }
    # The cover lists the beam's page, and that page is the beam's.
    cover=$(pdftotext -layout -f 1 -l 1 "$work/$name.pdf" - 2>/dev/null)
    beam=$(awk -F';' 'NR == 2 {print $1}' "$work/$name.csv")
    page=$(grep -oP "Kiriş $beam +\K[0-9]+$" <<<"$cover")
    [ "$page" = 6 ] || { fail "$name: the cover lists Kiriş $beam on page '$page', not 6"; continue; }
    text=$(pdftotext -layout -f "$page" -l "$page" "$work/$name.pdf" - 2>/dev/null)
    joined=$(pdftotext -f "$page" -l "$page" "$work/$name.pdf" - 2>/dev/null | tr '\n' ' ')
    contains "$name beam page" "$text" "Kiriş $beam" "Kiriş açılımı" "Ölçek 1:" "ln = " \
        "Kapasite kesmesi" "sürekli" "mesnet" "Sol uç negatif momentte" "Sağ uç negatif momentte"
    # Each end's moments and Ve as kesit-calc worked them out.
    for side in left right; do
        for key in Mr_top Mr_bottom Mp_top Mp_bottom Vdy Ve; do
            value=$(number "${side}_$key" "$numbers")
            contains "$name beam page, $side $key" "$joined" "$value"
        done
        contains "$name beam page, $side Ve" "$joined" \
            "= $(number "${side}_Ve" "$numbers") t;"
    done
    contains "$name beam page, sums" "$joined" "$(number sum0 "$numbers") t·cm" \
        "$(number sum1 "$numbers") t·cm"
    # The supports' pages show them designed for that Ve.
    for row in 3 5; do
        support=$(pdftotext -f $row -l $row "$work/$name.pdf" - 2>/dev/null | tr '\n' ' ')
        side=$([ $row = 3 ] && echo left || echo right)
        contains "$name support page $row" "$support" \
            "Vcap = Ve = $(number "${side}_Ve" "$numbers") t"
    done
    verdict=$(sed -n 's/.*Kiriş kontrolü: *\([^ ]*\).*/\1/p' <<<"$text")
    case $name in
    passes)
        [ "$(number ok "$numbers")" = True ] || fail "passes: kesit-calc says the beam fails"
        [ "$verdict" = UYGUN ] || fail "passes: the beam's verdict is '$verdict'"
        contains "passes" "$text" "Uyarı yok."
        # Vdy the simple beam's shear, from the statics with its values:
        # H = 1000 + 500 and 1400 + 700 t·cm over 540 cm, |Vg + Vq| 15 and
        # 18 t: 15 + 600 / 540 = 16,11 t and 18 − 600 / 540 = 16,89 t.
        contains "passes" "$joined" \
            "Vdy = |Vg + Vq| − (Hi − Hj) / ln = 15,00 − (1.500,00 − 2.100,00) / 540 = 16,11 t" \
            "Vdy = |Vg + Vq| + (Hi − Hj) / ln = 18,00 + (1.500,00 − 2.100,00) / 540 = 16,89 t" \
            "basit kiriş kesmesi" "Kiriş, satırlarının her denetimi sağlandığında"
        ;;
    fails)
        [ "$(number ok "$numbers")" = False ] || fail "fails: kesit-calc says the beam holds"
        grep -q capacity_shear_exceeds_limit <<<"$numbers" || fail "fails: not over the limit"
        [ "$verdict" = YETERSİZ ] || fail "fails: the beam's verdict is '$verdict'"
        contains "fails" "$joined" "Ve > Vmax" "olası momentleri bu kadar büyüten" \
            "Vdy = 20,00 t (Vdy sütunundan)" "Vdy = 22,00 t (Vdy sütunundan)" \
            "Orta bölge yok" "sağlanmayan:" "capacity_shear_exceeds_limit"
        ;;
    esac
done

# A beam without ln: its page says why nothing was worked out or drawn.
sed 's/;5,4$/;/' "$work/passes.csv" >"$work/no-ln.csv"
"$report" -o "$work/no-ln.pdf" "$work/no-ln.csv" || fail "no ln: exited with $?"
last=$(pages "$work/no-ln.pdf")
text=$(pdftotext -f "$last" -l "$last" "$work/no-ln.pdf" - 2>/dev/null | tr '\n' ' ')
contains "no ln" "$text" "Kiriş K101" "Kiriş çizilemiyor" "Kapasite kesmesi hesaplanmadı" \
    "YETERSİZ" "net açıklık ln"

# A beam that fails for its supports' bars alone (5Ø32 on top: rho 2,56 % >
# 2 %), with every shear item holding and no warning of its own: YETERSİZ
# names rho_max, and "Uyarı yok" is not said under it.
printf '%s\n' "$header" 'K9;sol mesnet;170;3650;5;30;60;2800;1600;0;10;5;5,4' \
    'K9;açıklık;170;3650;5;30;60;1200;600;0;;;5,4' \
    'K9;sağ mesnet;170;3650;5;30;60;2800;1600;0;12;6;5,4' >"$work/rho.csv"
"$report" -o "$work/rho.pdf" "$work/rho.csv" || fail "rho: exited with $?"
last=$(pages "$work/rho.pdf")
text=$(pdftotext -f "$last" -l "$last" "$work/rho.pdf" - 2>/dev/null | tr '\n' ' ')
contains "rho" "$text" "Kiriş kontrolü: YETERSİZ" "sağlanmayan: rho_max" "Kirişin kendi uyarısı yok"
grep -q "Uyarı yok" <<<"$text" && fail "rho: 'Uyarı yok' under a failing beam"
# The summary names each support's side and gives the beam a row of its
# own after its rows: its verdict, what fails it, Ve at both ends.
summary=$(pdftotext -f 2 -l 2 "$work/rho.pdf" - 2>/dev/null | tr '\n' ' ')
contains "rho summary" "$summary" "Sol mesnet" "Sağ mesnet" "Kiriş K9" "rho_max" "YETERSİZ"
summary=$(pdftotext -f 2 -l 2 "$work/passes.pdf" - 2>/dev/null | tr '\n' ' ')
# K101's Ve as its page gives them: 16,11 + 16,08 and 16,89 + 16,08 t.
contains "passes summary" "$summary" "Kiriş K101" "Ve 32,19 / 32,97 t" "uygun"

# Where the statics give less than 0 (3 − (4000 − 150) / 540 = −4,13 t: a
# face shear from another load case than the moments), Vdy is taken as 0
# and the formula says so, rather than print false arithmetic.
printf '%s\n' "$header" 'K3;sol mesnet;170;3650;5;30;60;3000;1000;1500;2;1;5,4' \
    'K3;açıklık;170;3650;5;30;60;1200;600;0;;;5,4' \
    'K3;sağ mesnet;170;3650;5;30;60;100;50;1500;12;6;5,4' >"$work/negative.csv"
"$report" -o "$work/negative.pdf" "$work/negative.csv" || fail "negative: exited with $?"
last=$(pages "$work/negative.pdf")
text=$(pdftotext -f "$last" -l "$last" "$work/negative.pdf" - 2>/dev/null | tr '\n' ' ')
contains "negative" "$text" \
    "Vdy = |Vg + Vq| − (Hi − Hj) / ln = max(0; 3,00 − (4.000,00 − 150,00) / 540) = 0,00 t"

[ "$failures" = 0 ] && echo "beam sheet: all checks passed"
exit $((failures > 0))
