#!/usr/bin/env bash
# The sheet of sections put to a check it has no layout for (the toy check
# of toy_check.h): each page paints the check's rows and its verdict, and
# the summary counts the section beyond the check's limit as failing.
# usage: toy_check_sheet.sh TOY_CHECK_SHEET
set -u
. "$(dirname "$0")/sheet_checks.sh"
"$1" "$work/toy.pdf" || fail "the sheet was not written"
text=$(pdftotext -layout "$work/toy.pdf" - 2>/dev/null)
# 6 m and 12 m over 60 cm: 10 within 16, 20 beyond it.
contains "the check's rows" "$text" "span_depth" "600 cm" "1.200 cm" "10" "20" "16" \
    "span_depth: UYGUN" "span_depth: YETERSİZ (span_depth)"
# The summary's verdict is the section's: K2 fails, K1 holds.
summary=$(pdftotext -f 2 -l 2 -layout "$work/toy.pdf" - 2>/dev/null)
grep -qE '^K2.*YETERSİZ' <<<"$summary" || fail "the summary does not fail K2"
grep -qE '^K1.*(uygun|uyarı)' <<<"$summary" || fail "the summary fails K1"
[ "$failures" -eq 0 ] && echo "the toy check is painted with its verdict"
exit $((failures > 0))
