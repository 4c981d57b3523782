# What the sheet tests share, sourced by each: a scratch folder removed on
# exit, failures counted, a text's expected phrases, a PDF's page count.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
contains() { # what, text, expected...
    local what=$1 text=$2
    shift 2
    for expected in "$@"; do
        grep -qF -- "$expected" <<<"$text" || fail "$what: no '$expected'"
    done
}
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
