# Sourced by the set-up scripts: installs the Debian packages that are
# missing, and only those.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# What building the calculation, the window and the report needs (Liberation
# Sans stands in for Arial, with the same metrics, through fontconfig;
# help2man makes the manual pages from the programs' --help).
KESIT_BUILD_PACKAGES=(build-essential cmake qt6-base-dev fonts-liberation help2man)
# What the tests need on top (poppler-utils reads the calculation sheets
# back, man-db opens the manual pages).
KESIT_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev python3
    nlohmann-json3-dev poppler-utils man-db)
