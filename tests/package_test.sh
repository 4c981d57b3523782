#!/usr/bin/env bash
# The Debian package as a user gets it: checked by lintian, installed (as
# root), its programs compared with the package's own and checked for
# hardening, its desktop entry, AppStream metadata and manual pages
# validated, and the three programs started.
# usage: package_test.sh PACKAGE.deb
set -euo pipefail
deb=$1

# lintian: no error and no warning beyond the overrides shipped with the
# package (each with its reason). Info-level tags are shown, not failed.
log=$(mktemp)
unpacked=$(mktemp -d)
trap 'rm -rf "$log" "$unpacked"' EXIT
lintian --display-info "$deb" | tee "$log"
if grep -E '^[EW]: ' "$log"; then echo "lintian reports an error or a warning"; exit 1; fi

# --reinstall: a package of the same version already on the machine must
# not be what is tested. The installed programs are then compared with the
# package's own.
apt-get install -y --reinstall "$(realpath "$deb")"
dpkg-deb -x "$deb" "$unpacked"
for program in kesit kesit-calc kesit-report; do
    cmp "$unpacked/usr/bin/$program" "/usr/bin/$program" ||
        { echo "installed $program is not the one just built"; exit 1; }
done
# Debian's hardening flags (dpkg-buildflags in Debian 12 has no control-flow
# protection to check).
hardening-check --nocfprotection /usr/bin/kesit /usr/bin/kesit-calc /usr/bin/kesit-report

answer=$(kesit-calc 130 3650 3 30 60 0 0 1500 800 0 0)
[ "$answer" = "20.18;0.00" ] || { echo "installed kesit-calc printed '$answer'"; exit 1; }
echo "installed kesit-calc: $answer ($(kesit-calc --version))"
sheet=$(mktemp --suffix=.pdf)
kesit-report -o "$sheet" 130 3650 3 30 60 0 0 1500 800 0 0
# Read whole before searching: under pipefail, grep -q quitting at the first
# match would let the writer die of SIGPIPE and fail the pipeline.
sheet_text=$(pdftotext "$sheet" -)
grep -qF "20,18" <<<"$sheet_text" || { echo "installed kesit-report: no 20,18"; exit 1; }
rm -f "$sheet"

desktop-file-validate /usr/share/applications/kesit.desktop
# --no-net: the screenshot's address is the publisher's (KESIT_SCREENSHOT_URL).
appstreamcli validate --no-net /usr/share/metainfo/org.kesit.kesit.metainfo.xml

if grep -qs 'path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    # A minimal image that drops manual pages on install: read the package's.
    echo "this machine's dpkg leaves out manual pages; reading them from the package"
    for page in "$unpacked"/usr/share/man/man1/kesit*.1.gz; do
        grep -q "^NAME" <<<"$(man -P cat -l "$page")" || { echo "$page shows nothing"; exit 1; }
    done
else
    for program in kesit kesit-calc kesit-report; do
        grep -q "^NAME" <<<"$(man -P cat "$program")" || { echo "man $program shows nothing"; exit 1; }
    done
    echo "manual pages: $(man -w kesit kesit-calc kesit-report | tr '\n' ' ')"
fi

# The window must start and keep running until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 kesit || status=$?
[ "$status" -eq 124 ] || { echo "installed kesit exited with $status"; exit 1; }
echo "installed kesit started and ran until stopped"
