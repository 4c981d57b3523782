# Sourced by the set-up scripts and CI: the Debian packages each task needs,
# listed once, and a function that installs those that are missing.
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

# Building the calculation, the window and the report (Liberation Sans
# stands in for Arial, with the same metrics, through fontconfig; help2man
# makes the manual pages from the programs' --help; libzip, expat and
# libxlsxwriter read and write Excel workbooks; Qt's own texts in Turkish).
KESIT_BUILD_PACKAGES=(build-essential cmake pkg-config qt6-base-dev fonts-liberation help2man
    libzip-dev libexpat1-dev libxlsxwriter-dev qt6-translations-l10n libfmt-dev libfast-float-dev)
# The tests on top (poppler-utils reads the calculation sheets back, man-db
# opens the manual pages, GNU time measures peak memory); Google Benchmark so
# that the suite is built too. openpyxl writes and reads workbooks as another
# program than ours.
KESIT_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev python3
    python3-openpyxl nlohmann-json3-dev poppler-utils man-db time)
# The libFuzzer targets: clang with its runtime.
KESIT_FUZZ_PACKAGES=(build-essential cmake pkg-config clang libclang-rt-14-dev
    nlohmann-json3-dev libzip-dev libexpat1-dev libxlsxwriter-dev libfmt-dev libfast-float-dev)
# Building the Debian package (cpack needs file(1) to find what to strip,
# dpkg-shlibdeps for the dependencies) and checking it as CI does.
KESIT_PACKAGE_PACKAGES=(dpkg-dev file)
KESIT_PACKAGE_CHECK_PACKAGES=(desktop-file-utils lintian devscripts appstream man-db)
# The web edition and the Windows command line build their workbook
# libraries from Debian's source packages (scripts/cross/libraries.sh):
# apt fetches them, dpkg-source unpacks them with Debian's patches, and
# kesit finds the results with pkg-config.
KESIT_CROSS_PACKAGES=(dpkg-dev pkg-config debian-archive-keyring)
# The web edition: Debian's emscripten (its optimiser needs node-acorn) and
# the header-only number libraries; testing it, Debian's chromium driven by
# puppeteer-core from npm (npm itself only where node has none: see
# scripts/web.sh), and workbooks written by openpyxl.
KESIT_WEB_PACKAGES=(emscripten nodejs node-acorn cmake make python3 libfmt-dev libfast-float-dev
    "${KESIT_CROSS_PACKAGES[@]}")
KESIT_WEB_TEST_PACKAGES=(chromium python3-openpyxl)
# The Windows command line: Debian's mingw-w64 cross compiler, tested
# under wine (workbooks written by openpyxl).
KESIT_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix cmake make libfmt-dev libfast-float-dev zip
    "${KESIT_CROSS_PACKAGES[@]}")
KESIT_WINDOWS_TEST_PACKAGES=(wine wine64 python3 python3-openpyxl)
# Measuring: GNU time for peak memory.
KESIT_BENCH_PACKAGES=(libbenchmark-dev python3 time)

# npm, unless node already brings its own (a node from another source
# conflicts with Debian's npm package).
ensure_npm() {
    command -v npm >/dev/null || ensure_packages npm
}
