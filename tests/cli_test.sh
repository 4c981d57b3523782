#!/usr/bin/env bash
# kesit-calc end to end: a file of sections (results, the data error, each
# fault, malformed lines, comments, a CRLF line), the argument form, and the
# exit statuses.
# usage: cli_test.sh KESIT_CALC DATA_DIR VERSION
set -u
calc=$1
data=$2
version=$3
failures=0
work_err=$(mktemp)
trap 'rm -f "$work_err"' EXIT
# The text for a person follows the locale: these checks expect English
# unless they set it.
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
check() { # description, expected, actual
    if [ "$2" != "$3" ]; then
        printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

out=$("$calc" < "$data/sections.txt")
status=$?
check "file of sections" "$(cat "$data/sections.expected")" "$out"
check "exit status with malformed lines" 1 $status

out=$(grep -v ';0;0;1500;800$' "$data/sections.txt" | grep -v ';0;0;$' | "$calc")
check "exit status without malformed lines" "0" "$?"

check "eleven arguments" "20.18;0.00" "$("$calc" 130 3650 3 30 60 0 0 1500 800 0 0)"
check "comma in an argument" "20.18;0.00" "$("$calc" 130 3650 3 30 60 0 0 1500,0 800 0 0)"
check "data error is an answer" "Datada Hata Var" "$("$calc" 130 3650 3 0 0 0 0 0 0 0 0)"
# An argument is one field whatever it holds: a ";" or a "#" in it is read
# as the window reads the text (the number it begins with), in every form.
check "a ; inside an argument" "20.18;0.00" "$("$calc" -- "130;5" 3650 3 30 60 0 0 1500 800 0 0)"
check "a ; inside an argument, as a table" "\"130;5\";3650;3;30;60;0;0;1500;800;0;0;20,18;0,00;results;" \
    "$("$calc" --format csv -- "130;5" 3650 3 30 60 0 0 1500 800 0 0 | tail -n 1)"
check "an argument beginning with #, as a table" " #;3650;3;30;60;0;0;1500;800;0;0;;;data_error;Datada Hata Var" \
    "$("$calc" --format csv -- " #" 3650 3 30 60 0 0 1500 800 0 0 | tail -n 1)"
"$calc" 130 3650 3 30 60 0 0 0 0 0 0 >/dev/null
check "fault exit status" 0 $?

err=$("$calc" 1 2 3 2>&1 >/dev/null)
status=$?
check "wrong argument count status" 2 $status
case $err in "kesit-calc: expected eleven numbers, or one file to read"*"Try 'kesit-calc --help'"*) ;;
    *) check "wrong argument count says why in one line" "kesit-calc: expected eleven numbers..." "$err" ;; esac
check "nothing on standard output for wrong usage" "" "$("$calc" 1 2 3 2>/dev/null)"

out=$("$calc" --help)
status=$?
check "--help status" 0 $status
case $out in Usage:*) ;; *) check "--help usage on standard output" "usage: ..." "$out" ;; esac

check "--version" "kesit-calc $version" "$("$calc" --version)"

bom=$(printf '\357\273\277130;3650;3;30;60;0;0;1500;800;0;0\n' | "$calc")
check "byte-order mark before the first field" "20.18;0.00" "$bom"
# A byte-order mark later comes from files joined one after another: it is
# removed, said on standard error with its line, and never part of a field.
check "a byte-order mark later is removed and said" "kesit-calc: note: line 2: a byte-order mark inside the file (files joined one after another?) is removed
kesit-calc: no sections in the input" \
    "$(printf '# x\n\357\273\277\n' | "$calc" 2>&1)"
check "a byte-order mark later: the line after it answered" "20.18;0.00
20.18;0.00" \
    "$(printf '130;3650;3;30;60;0;0;1500;800;0;0\n\357\273\277130;3650;3;30;60;0;0;1500;800;0;0\n' | "$calc" 2>/dev/null)"

# Options come before the numbers; a negative number after them is a number.
check "negative moment among the arguments" "4.52;0.00" "$("$calc" 130 3650 3 30 60 0 0 -1000 0 0 0)"
# K1 of a named class is TS500's (C30: 0.85 - 0.03 = 0.82); the same
# 30 / 1.5 MPa = 203.94 kg/cm2 entered takes the band 200 to 230, 0.79.
k1() { grep -o '"K1":[^,]*,"K1_source":"[a-z_]*"'; }
check "--concrete C30: TS500's K1 of the class" '"K1":0.82,"K1_source":"class"' \
    "$("$calc" --format json --concrete C30 -- 0 3650 3 30 60 0 0 1500 800 0 0 | k1)"
check "203.94 entered: the band's K1" '"K1":0.79,"K1_source":"design_strength"' \
    "$("$calc" --format json 203.94 3650 3 30 60 0 0 1500 800 0 0 | k1)"
# Under earthquake (Me 1000) C20 is refused, C25 is not; without Me C20 is
# not either: the check column of a table.
check "C20 under earthquake refused in the check column" \
    "material_below_seismic_minimum;ok;ok" \
    "$(printf 'beton;Cover;Bw;D;Mg;Mq;Me;Fyd\nC20;5;30;60;600;300;500;3650\nC25;5;30;60;600;300;500;3650\nC20;5;30;60;600;300;0;3650\n' |
        "$calc" --detail | awk -F';' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "check") c = i; next }
            { printf "%s%s", (NR > 2 ? ";" : ""), $c }')"
json=$("$calc" --format json 130 3650 3 30 60 0 0 1500 800 0 0)
case $json in '{"line":1,"id":null,"status":"results","message":null,'*'"Ast_text":"20.18"'*) ;;
    *) check "--format json with arguments" '{"line":1,...,"Ast_text":"20.18",...}' "$json" ;; esac
out=$(printf '130;3650;3;30;60;0;0;1500;800;0;0\n1;2\n' | "$calc" --format json)
status=$?
check "json lines, one per answer" 2 "$(printf '%s\n' "$out" | wc -l)"
check "json malformed line" '{"line":2,"id":null,"status":"error","message":"error: line 2: expected 11 fields separated by '"';'"', found 2"}' \
    "$(printf '%s\n' "$out" | tail -n 1)"
check "json exit status with a malformed line" 1 $status
out=$("$calc" --detail 130 3650 3 30 60 0 0 1500 800 0 0)
case $out in "line 1: Ast 20.18, Asb 0.00 cm2"*"span: the positive moment puts the bottom in tension"*"bottom"*"3Ø32 = 24.13"*"check of the bottom in tension under Mu1: ok"*"Mr 3859.48"*"effective_depth_overstated"*) ;;
    *) check "--detail block" "line 1: Ast 20.18, ... 3Ø32 = 24.13 ... ok ... Mr 3859.48 ..." "$out" ;; esac
check "--detail at most 80 columns" "" "$(printf '%s\n' "$out" | awk 'length($0) > 80')"
case $("$calc" --detail --diameters 16,20 130 3650 3 30 60 0 0 1500 800 0 0) in
    *"top "*"2Ø16 = 4.02"*) ;; *) check "--diameters" "top ... 2Ø16 = 4.02" "(other)" ;; esac
# A support entered as magnitudes: the top is in tension, the bottom keeps
# half of the top's bars; the same hogging entered with its sign has no
# verdict.
out=$("$calc" --detail --location support 170 3724 4 25 50 0 0 1000 500 0 0)
case $out in *"support: the positive moment puts the top in tension"*"top "*"2Ø32 = 16.08"*"support: bottom bars 0.50 of the top's, at least 0.50"*"top in tension under Mu1: ok"*) ;;
    *) check "--location support" "support ... top 2Ø32 ... bottom bars 0.50 ... ok" "$out" ;; esac
check "--location support at most 80 columns" "" "$(printf '%s\n' "$out" | awk 'length($0) > 80')"
# The same hogging entered with an analysis program's sign is refused
# under the default, as an unreadable row is; under --moment-signs
# analysis it is designed as the magnitudes are, and a support's sagging
# moment (positive there) has no verdict.
out=$("$calc" --format json --location support 170 3724 4 25 50 0 0 -1000 -500 0 0)
status=$?
check "negative hogging at a support refused, in JSON" '{"line":1,"id":null,"status":"error","message":"error: line 1: Mg -1000 and Mq -500 at a support: support moments are magnitudes of the hogging moment; give 1000 and 500, or --moment-signs analysis"}' "$out"
check "negative hogging at a support: exit status" 1 $status
check "negative hogging at a support under analysis: the magnitudes' answer" \
    "$("$calc" --format json --location support 170 3724 4 25 50 0 0 1000 500 0 0)" \
    "$("$calc" --format json --location support --moment-signs analysis 170 3724 4 25 50 0 0 -1000 -500 0 0)"
out=$("$calc" --format json --location support --moment-signs analysis 170 3724 4 25 50 0 0 1000 500 0 0)
case $out in *'"Mg":-1000,"Mq":-500,'*'"location":"support"'*'"faces":null'*'"checks":null'*'"code":"negative_design_moment"'*) ;;
    *) check "sagging at a support under analysis" '... "Mg":-1000,"Mq":-500 ... "faces":null ... "checks":null ... negative_design_moment' "$out" ;; esac

# A support's gravity moments as an analysis program exports them, in a
# table in kN.m (C30: Fcd = 30 / 1.5 = 20 MPa = 203.94 kg/cm2; B420C:
# Fyd = 420 / 1.15 = 365.22 MPa = 3724.18 kg/cm2; 1 kN.m = 10.1972 t.cm):
# Mg = -72.9 kN.m = -743.37 t.cm, Mq = -19.44 kN.m = -198.23 t.cm,
# Me = 160 kN.m = 1631.55 t.cm. As magnitudes at a support the top is in
# tension under Mu3 = 743.37 + 198.23 + 1631.55 = 2573.15 t.cm; d = 60 - 5
# = 55 cm, 0.85 fcd b = 0.85 x 0.20394 x 30 = 5.2005 t/cm; the force T in
# the steel solves T (d - T / (2 x 5.2005)) = 2573.15: T = 5.2005 x (55 -
# sqrt(55^2 - 2 x 2573.15 / 5.2005)) = 51.40 t, Ast = 51.40 / 3.72418 =
# 13.80 cm2, 3Ø25 (14.73) on the top. Read with the signs as given, the
# program designed -743.37 - 198.23 + 1631.55 as a sagging 12.20 on the
# bottom and 2Ø18 on the top: that row is refused under the default.
signs_head='Kiriş;Konum;Beton;Çelik;Pas Payı;Bw;D;Mg (kN.m);Mq (kN.m);Me (kN.m)'
signed_row='K1;mesnet;C30;B420C;5;30;60;-72,9;-19,44;160'
refusal='error: line 2 (K1): Mg -72,9 and Mq -19,44 at a support: support moments are magnitudes of the hogging moment; give 72,9 and 19,44, or --moment-signs analysis'
for form in "" "--detail" "--format json" "--format csv --detail"; do
    out=$(printf '%s\n%s\n' "$signs_head" "$signed_row" | "$calc" $form 2>"$work_err")
    status=$?
    check "signed support refused ($form): exit status" 1 $status
    # JSON gives the error in its record alone, as for any unreadable row.
    said=$refusal
    [ "$form" = "--format json" ] && said=""
    check "signed support refused ($form): said on standard error" "$said" "$(cat "$work_err")"
    case $out in *"$refusal"*|*"${refusal//\"/\\\"}"*) ;; *) check "signed support refused ($form): in the answer" "...$refusal..." "$out" ;; esac
    case $out in *"13,80"*|*"12,20"*|*"13.80"*|*"12.20"*) check "signed support refused ($form): nothing designed" "no steel" "$out" ;; esac
done
check "signed support as a table: the row's status" \
    "K1;mesnet;C30;B420C;5;30;60;-72,9;-19,44;160;;;error;\"$refusal\"" \
    "$(printf '%s\n%s\n' "$signs_head" "$signed_row" | "$calc" 2>/dev/null | tail -n 1)"
check "signed support under analysis: the top 13,80" \
    "K1;mesnet;C30;B420C;5;30;60;-72,9;-19,44;160;13,80;0,00;results;" \
    "$(printf '%s\n%s\n' "$signs_head" "$signed_row" | "$calc" --moment-signs analysis | tail -n 1)"
out=$(printf '%s\n%s\n' "$signs_head" "$signed_row" | "$calc" --detail --moment-signs analysis | tail -n 1)
check "signed support under analysis: the faces" \
    "K1;mesnet;C30;B420C;5;30;60;-72,9;-19,44;160;13,80;0,00;results;;7,36;13,80;2Ø22;3Ø25;0,91;ok;" "$out"
check "signed support under analysis: as the magnitudes given directly" \
    "$(printf '%s\nK1;mesnet;C30;B420C;5;30;60;72,9;19,44;160\n' "$signs_head" | "$calc" --format json)" \
    "$(printf '%s\n%s\n' "$signs_head" "$signed_row" | "$calc" --format json --moment-signs analysis)"
# The same on eleven arguments in t.cm under --location support.
out=$("$calc" --location support -- 203.94 3724.18 5 30 60 0 0 -743.37 -198.23 1631.55 0 2>"$work_err")
status=$?
check "signed support, eleven arguments: refused" "error: line 1: Mg -743.37 and Mq -198.23 at a support: support moments are magnitudes of the hogging moment; give 743.37 and 198.23, or --moment-signs analysis" "$out"
check "signed support, eleven arguments: exit status" 1 $status
check "signed support, eleven arguments, under analysis" "13.80;0.00" \
    "$("$calc" --location support --moment-signs analysis -- 203.94 3724.18 5 30 60 0 0 -743.37 -198.23 1631.55 0)"
check "magnitudes at a support, eleven arguments" "13.80;0.00" \
    "$("$calc" --location support 203.94 3724.18 5 30 60 0 0 743.37 198.23 1631.55 0)"
check "one negative moment at a support named alone" \
    "error: line 1: Mq -198,23 at a support: support moments are magnitudes of the hogging moment; give 198,23, or --moment-signs analysis" \
    "$(printf '203.94;3724.18;5;30;60;0;0;743.37;-198,23;1631.55;0\n' | "$calc" --location support)"
# A table's row at a span is never refused; its location over the option.
check "a negative moment at a span of a table under --location support" \
    "K2;açıklık;C30;B420C;5;30;60;-72,9;-19,44;160;12,20;0,00;results;" \
    "$(printf '%s\nK2;açıklık;C30;B420C;5;30;60;-72,9;-19,44;160\n' "$signs_head" | "$calc" --location support | tail -n 1)"
# At a span under analysis a negative Mg is what it is at a span under the
# default: designed as given (hogging: 4.52 cm2, the reversal's, as above).
check "a negative Mg at a span under analysis" "4.52;0.00" \
    "$("$calc" --moment-signs analysis -- 130 3650 3 30 60 0 0 -1000 0 0 0)"
check "a negative Mg at a span under analysis, as under the default" \
    "$("$calc" --format json -- 130 3650 3 30 60 0 0 -1000 0 0 0)" \
    "$("$calc" --format json --moment-signs analysis -- 130 3650 3 30 60 0 0 -1000 0 0 0)"
# Me and Mw are magnitudes: under analysis a negative one is its absolute
# value; under the default -4000 is taken as entered (Mu5 = 0.9 x 1500 +
# 4000 = 5350 t.cm governs the bottom), which differs.
check "a negative Me under analysis is |Me|" \
    "$("$calc" --format json --moment-signs analysis 250 3650 4 30 60 0 0 1500 800 4000 0)" \
    "$("$calc" --format json --moment-signs analysis -- 250 3650 4 30 60 0 0 1500 800 -4000 0)"
check "a negative Me under analysis is |Me|, at a support" \
    "$("$calc" --format json --location support 250 3650 4 30 60 0 0 1500 800 4000 2000)" \
    "$("$calc" --format json --location support --moment-signs analysis -- 250 3650 4 30 60 0 0 -1500 -800 -4000 -2000)"
[ "$("$calc" --format json -- 250 3650 4 30 60 0 0 1500 800 -4000 0)" != \
    "$("$calc" --format json 250 3650 4 30 60 0 0 1500 800 4000 0)" ] ||
    check "a negative Me under the default is taken as entered" "another answer" "the same"
for bad in "--format xml" "--diameters 1.2" "--diameters 12,,16" "--no-such-option" "--format" \
    "--location middle" "--clear-cover -5" "--clear-cover x" "--stirrup 2.5" "--aggregate -1" \
    "--dts 5" "--moment-signs signed" "--moment-signs"; do
    err=$("$calc" $bad 130 3650 3 30 60 0 0 1500 800 0 0 2>&1 >/dev/null)
    status=$?
    check "wrong usage '$bad' exit status" 2 $status
    case $err in kesit-calc:*) ;; *) check "wrong usage '$bad' says why" "kesit-calc: ..." "$err" ;; esac
done

# Every combination per face: the top of this span is checked against Mu1's
# 2780 t.cm (14.71 cm2 required by an extra pass), not the reversal's 1730.
out=$("$calc" --detail -- 250 3650 4 30 60 0 0 300 -2000 2000 0)
case $out in *"env. top    Mu1  2780.00"*"top         14.71"*"check of the top in tension under Mu1: ok"*"combination_beyond_method"*) ;;
    *) check "--detail: the top under Mu1" "env. top Mu1 2780.00 ... 14.71 ... under Mu1: ok" "$out" ;; esac
check "--detail: the envelope at most 80 columns" "" "$(printf '%s\n' "$out" | awk 'length($0) > 80')"
out=$("$calc" --detail --location support --stirrup 12 --legs 4 --shear 20,10,60,0,126 272 3650 4 40 60 0 0 2000 1000 3000 0)
case $out in *"Vmax 120.40 t (TBDY governs; TS500 0.22 fcd bw d 131.41"*"shear check: fails (shear_exceeds_maximum)"*) ;;
    *) check "--detail: TBDY's shear limit" "Vmax 120.40 t (TBDY governs ... fails (shear_exceeds_maximum)" "$out" ;; esac
out=$("$calc" --detail --shear 30,11.25,0,0 250 3650 4 30 60 0 0 4000 2000 0 0)
case $out in *"stirrups Ø10, 2 legs 240 mm apart (chosen)"*) ;;
    *) check "--detail: the stirrup chosen" "stirrups Ø10, 2 legs 240 mm apart (chosen)" "$out" ;; esac

# A clear cover below TS500's 25 mm: the table's check column does not say
# ok, though every check of the bars holds; with 25 mm it does. A row's
# stirrup and legs columns fix them; one out of range is refused.
table=$(printf 'Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me\n250;3650;4;30;60;1000;500;2500\n' | "$calc" --detail --clear-cover 20)
case $table in *";cover;clear_cover_below_minimum"*) ;;
    *) check "clear cover 20 mm in the check column" "...;cover;clear_cover_below_minimum..." "$table" ;; esac
table=$(printf 'Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me\n250;3650;4;30;60;1000;500;2500\n' | "$calc" --detail)
case $table in *";ok;"*) ;; *) check "clear cover 25 mm: ok" "...;ok;..." "$table" ;; esac
out=$(printf 'Fcd;Fyd;Cover;Bw;D;Mg;Mq;Vg;Vq;Etriye;Kol\n250;3650;4;30;60;4000;2000;30;110,3;12;3\n' |
    "$calc" --format json)
case $out in *'"stirrup":12,"legs":3,'*'"stirrup_chosen":false'*) ;;
    *) check "a row's stirrup and legs" '..."stirrup":12,"legs":3,...' "$out" ;; esac
out=$(printf 'Fcd;Fyd;Cover;Bw;D;Mg;Mq;Vg;Vq;legs\n250;3650;4;30;60;4000;2000;30;110,3;13\n' |
    "$calc" --format json)
case $out in *'legs: \"13\" is not a whole number from 2 to 12'*) ;;
    *) check "a row's legs beyond twelve" 'legs: "13" is not a whole number from 2 to 12' "$out" ;; esac

long=$(head -c 70000 /dev/zero | tr '\0' '1')
out=$(printf '%s\n130;3650;3;30;60;0;0;1500;800;0;0\n' "$long" | "$calc")
check "over-long line, then the next" "error: line 1: line longer than 65536 bytes
20.18;0.00" "$out"

# --detail in the locale's language, byte for byte: Turkish for tr_TR
# (words, decimal commas, thousands dots, the minus sign), English for C;
# --lang over the locale; JSON stays English whatever the locale.
for case in "tr:LANG=tr_TR.UTF-8" "tr:LC_MESSAGES=tr_TR.UTF-8" "tr:LC_ALL=tr_TR" "en:LANG=C" \
    "en:LANG=en_US.UTF-8" "en:LC_ALL=C LANG=tr_TR.UTF-8"; do
    lang=${case%%:*}
    out=$(env ${case#*:} "$calc" --detail "$data/detail_language.txt")
    check "--detail with ${case#*:}" "$(cat "$data/detail_language.$lang.expected")" "$out"
done
check "--lang en over a Turkish locale" "$(cat "$data/detail_language.en.expected")" \
    "$(LANG=tr_TR.UTF-8 "$calc" --lang en --detail "$data/detail_language.txt")"
check "--lang tr: the shear in Turkish" "$(cat "$data/detail_shear.tr.expected")" \
    "$("$calc" --detail --lang tr --location support --shear 20,10,60,0,126 272 3650 4 40 60 0 0 2000 1000 3000 0)"
check "JSON is the same in Turkish" "$("$calc" --format json "$data/detail_language.txt")" \
    "$(LANG=tr_TR.UTF-8 "$calc" --format json "$data/detail_language.txt")"
# Columns are characters: Turkish letters take two bytes each.
check "Turkish --detail at most 80 columns" "" \
    "$(python3 -c 'import sys; [print(l) for f in sys.argv[1:] for l in open(f, encoding="utf-8") if len(l.rstrip("\n")) > 80]' \
        "$data/detail_language.tr.expected" "$data/detail_shear.tr.expected")"
"$calc" --lang de 130 3650 3 30 60 0 0 1500 800 0 0 >/dev/null 2>&1
check "--lang de refused" 2 $?

# Material classes: C30 is Fcd = 30 / 1.5 / 0.0980665 = 203.94324259558564
# kg/cm2 and B420C Fyd = 420 / 1.15 / 0.0980665 = 3724.1809517454776 kg/cm2
# by hand; the classes give what those strengths typed give.
check "classes give the hand strengths" \
    "$("$calc" 203.94324259558564 3724.1809517454776 3 30 60 0 0 1500 800 0 0)" \
    "$("$calc" --concrete C30 --steel B420C 130 3650 3 30 60 0 0 1500 800 0 0)"
[ "$("$calc" --concrete C30 130 3650 3 30 60 0 0 1500 800 0 0)" != "20.18;0.00" ] ||
    check "--concrete replaces the Fcd argument" "not 20.18;0.00" "20.18;0.00"
out=$("$calc" --format json --concrete C30/37 --steel b420c 130 3650 3 30 60 0 0 1500 800 0 0)
case $out in *'"Fcd":203.94324259558564,"Fyd":3724.1809517454776,'*'"concrete":"C30/37","steel":"B420C"'*) ;;
    *) check "JSON states the classes" '"concrete":"C30/37","steel":"B420C"' "$out" ;; esac
# A beam's rows keep their classes when the beam designs them again (its
# continuous bars, the capacity shear): every row's record names them.
rows=$("$calc" --format json --concrete C30 --steel B420C "$data/spreadsheets/beam.csv" 2>/dev/null |
    grep '^{"line"')
check "a beam's rows keep their classes" "$(printf '%s\n' "$rows" | wc -l)" \
    "$(printf '%s\n' "$rows" | grep -c '"concrete":"C30/37","steel":"B420C"')"
out=$("$calc" --format json 130 3650 3 30 60 0 0 1500 800 0 0)
case $out in *'"concrete":null,"steel":null'*) ;;
    *) check "JSON without classes" '"concrete":null,"steel":null' "$out" ;; esac
table='id;beton;Fcd;Fyd;Cover;Bw;D;Mg;Mq
K1;C30;;3650;3;30;60;1500;800
K2;C29;;3650;3;30;60;1500;800
K3;C30;130;3650;3;30;60;1500;800'
err=$(printf '%s\n' "$table" | "$calc" --format plain 2>/dev/null | grep '^error')
check "bad class and class with strength" 'error: line 3 (K2): beton: "C29" is not a concrete class (C16, C18, C20, C25, C30, C35, C40, C45 or C50, written as C30 or C30/37)
error: line 4 (K3): Fcd and beton: both given ("130" and "C30"); give the design strength or the class' "$err"
err=$(printf '%s\n' "$table" | "$calc" --concrete C25 --format plain 2>&1 >/dev/null)
check "the option's class over a table's columns is said" \
    "kesit-calc: note: --concrete C25/30 is taken for every row; the table's columns Fcd and beton not read" "$err"
"$calc" --concrete C31 130 3650 3 30 60 0 0 1500 800 0 0 >/dev/null 2>&1
check "bad --concrete is wrong usage" 2 $?

# A beam holds only where its sections do: here the capacity shear's
# stirrups hold at both ends, but the left support's 9Ø22 exceed the 2 %
# ratio (rho_max), so the beam says no.
beam='Kiriş;Konum;Fcd;Fyd;Pas Payı;Bw;D;Mg;Mq;Me;Vg;Vq;Ve;ln
K1;sol mesnet;250;3650;4;30;60;2000;1000;2500;8;4;6;540
K1;açıklık;250;3650;4;30;60;1200;600;0;0;0;0;
K1;sağ mesnet;250;3650;4;30;60;2200;1100;2500;9;4,5;6;'
out=$(printf '%s\n' "$beam" | "$calc" --format json | tail -1)
case $out in *'"ok":false'*) ;; *) check "a beam with a failing section fails" '..."ok":false...' "$out" ;; esac
out=$(printf '%s\n' "$beam" | "$calc" --format json)
case $out in *'"ratio_above_limit"'*) ;; *) check "the failing section says why" "ratio_above_limit" "$out" ;; esac
out=$(printf '%s\n' "$beam" | sed 's/;2000;1000;2500;/;1500;700;1500;/; s/;2200;1100;2500;/;1500;700;1500;/' |
    "$calc" --format json | tail -1)
case $out in *'"ok":true'*) ;; *) check "the same beam with sections that hold" '..."ok":true...' "$out" ;; esac

# A table shown with the detail answers a beam's rows together: the
# supports' stirrups and the Ve column from the beam's capacity shear, as
# JSON gives them, without capacity_shear_not_given; a row of no beam that
# stands between them keeps its place. Without ln the supports keep their
# own design and say so. A beam has no row of its own in a table: the row
# after it follows at once.
between=$(printf '%s\n' "$beam" | sed '3a K9;açıklık;250;3650;4;30;60;900;400;0;0;0;0;' |
    sed '$a K10;açıklık;250;3650;4;30;60;900;400;0;0;0;0;')
for case in with_ln without_ln; do
    rows=$between
    [ $case = without_ln ] && rows=$(printf '%s\n' "$between" | sed 's/;6;540$/;6;/')
    table=$(printf '%s\n' "$rows" | "$calc" --detail)
    json=$(printf '%s\n' "$rows" | "$calc" --format json)
    said=$(python3 - "$case" "$table" "$json" <<'PY'
import json, sys
case, table, answers = sys.argv[1], sys.argv[2].splitlines(), sys.argv[3].splitlines()
head = table[0].split(";")
rows = [line.split(";") for line in table[1:]]
records = [json.loads(a) for a in answers]
beam = next(r for r in records if "beam" in r)
sections = [r for r in records if "beam" not in r]
problems = []
if [r[0] for r in rows] != ["K1", "K1", "K9", "K1", "K10"]:
    problems.append("rows out of order: %s" % [r[0] for r in rows])
for row, record in zip(rows, sections):
    cell = dict(zip(head, row))
    shear = record.get("shear")
    codes = [w["code"] for w in record["warnings"]]
    if shear and "Ø%d/%d" % (shear["stirrup"], shear["s_confinement"]) not in cell["stirrups"]:
        problems.append("line %d stirrups %s, JSON Ø%d/%d" % (
            record["line"], cell["stirrups"], shear["stirrup"], shear["s_confinement"]))
    if cell["warnings"].split() != codes:
        problems.append("line %d warnings %s, JSON %s" % (record["line"], cell["warnings"], codes))
    if cell["top bars"].split()[0] != "%dØ%d" % (record["faces"]["top"]["bars"]["count"],
                                                 record["faces"]["top"]["bars"]["diameter"]):
        problems.append("line %d top bars %s differ from JSON" % (record["line"], cell["top bars"]))
ends = {e["line"]: e for e in beam["ends"]}
for row, record in zip(rows, sections):
    cell = dict(zip(head, row))
    end = ends.get(record["line"])
    want = "" if end is None or end["Ve"] is None else ("%.2f" % end["Ve"]).replace(".", ",")
    if cell["Ve (t)"] != want:
        problems.append("line %d Ve %r, beam's %r" % (record["line"], cell["Ve (t)"], want))
    if end is not None:
        waits = "capacity_shear_not_given" in cell["warnings"].split()
        if waits != (case == "without_ln"):
            problems.append("line %d capacity_shear_not_given %s" % (record["line"], waits))
print("; ".join(problems) or "ok")
PY
)
    check "a table answers its beams ($case)" "ok" "$said"
done

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all kesit-calc checks passed"
