#!/usr/bin/env bash
# Renders a page of the calculation sheet for the README: the example
# project (tests/data/spreadsheets/project.csv, in MPa, kN·m and kN with
# shear) through kesit-report, its first section's page (after the cover
# and the summary) as docs/report-page.png;
# and a beam's page.
# Usage: scripts/sheet_picture.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=1797292800 "$build/report/kesit-report" -o "$work/sheet.pdf" \
    --building "A Blok" --engineer "Ayşe Yılmaz" --company "Yılmaz Mühendislik" --revision 1 \
    "$root/tests/data/spreadsheets/project.csv" || true
page=1
until pdftotext -f "$page" -l "$page" "$work/sheet.pdf" - | head -1 | grep -q "donatı hesabı: "; do
    page=$((page + 1))
    [ "$page" -le 20 ] || { echo "no section page in the example sheet"; exit 1; }
done
pdftoppm -f "$page" -l "$page" -r 100 -png -singlefile "$work/sheet.pdf" "$root/docs/report-page"
echo "docs/report-page.png from page $page of $(pdfinfo "$work/sheet.pdf" | awk '/^Pages:/ {print $2}')"
# A beam's page: tests/data/spreadsheets/beam.csv (both supports and the
# span of K101, ln given), its last page as docs/report-beam-page.png.
SOURCE_DATE_EPOCH=1797292800 "$build/report/kesit-report" -o "$work/beam.pdf" \
    --building "A Blok" --engineer "Ayşe Yılmaz" --company "Yılmaz Mühendislik" --revision 1 \
    "$root/tests/data/spreadsheets/beam.csv"
last=$(pdfinfo "$work/beam.pdf" | awk '/^Pages:/ {print $2}')
pdftoppm -f "$last" -l "$last" -r 100 -png -singlefile "$work/beam.pdf" "$root/docs/report-beam-page"
echo "docs/report-beam-page.png from page $last of $last"
