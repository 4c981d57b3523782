# Sourced by scripts/web.sh and scripts/windows.sh: the libraries that read
# and write Excel workbooks (zlib, expat, libzip, libxlsxwriter), built for
# WebAssembly or for 64-bit Windows from Debian 12's own source packages,
# at the versions pinned below, with Debian's patches applied: the page and
# kesit-calc.exe then parse and write workbooks with the code the native
# build links.
#
# Everything lives in build-cross/ beside the other build folders:
#   apt/                a private apt configuration (a deb-src entry, its
#                       lists and cache), so that the machine's own apt
#                       configuration is never changed;
#   sources/            the source packages as fetched and unpacked;
#   web/, windows/      one installed prefix per library, named by its
#                       version and a key over everything that made it (the
#                       recipe and its flags, the compiler, the libraries it
#                       was built on): a second run finds the prefix and
#                       reuses it, a change of any of these builds it anew.
#
# Usage: build_workbook_libraries web|windows   (root: the repository)
# then pass "${KESIT_CROSS_CMAKE_OPTIONS[@]}" to kesit's configure.

# The versions Debian 12 ships (bookworm's main suite). A point release
# replaces a version in the archive; the fetch then stops and says which
# version the archive has, and the pin is moved here.
KESIT_CROSS_PINS=(
    # name          version            built on
    "zlib           1:1.2.13.dfsg-1"
    "expat          2.5.0-1+deb12u2"
    "libzip         1.7.3-1            zlib"
    "libxlsxwriter  1.1.4-2            zlib"
)
KESIT_CROSS_ARCHIVE="http://deb.debian.org/debian bookworm main"

cross_apt() {
    local dir=$root/build-cross/apt
    local options=(-o "Dir::Etc::SourceList=$dir/sources.list"
        -o "Dir::Etc::SourceParts=$dir/sources.list.d" -o "Dir::State::Lists=$dir/lists"
        -o "Dir::Cache=$dir/cache")
    # apt's download user cannot always enter the build folder; root
    # fetches itself (the files are checked against the signed index all
    # the same).
    [ "$(id -u)" -ne 0 ] || options+=(-o "APT::Sandbox::User=root")
    "$1" "${options[@]}" "${@:2}"
}

# Fetches and unpacks source package $1 at version $2 into
# build-cross/sources/$1_$2/tree once; fails unless the archive serves
# exactly that version.
cross_source() {
    local name=$1 version=$2
    local dir=$root/build-cross/sources/${name}_${version#*:}
    [ -f "$dir/tree/.unpacked" ] && return 0
    local apt=$root/build-cross/apt
    if [ ! -f "$apt/sources.list" ]; then
        mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "$KESIT_CROSS_ARCHIVE" >"$apt/sources.list"
    fi
    if [ ! -f "$apt/updated" ]; then
        cross_apt apt-get -qq update && touch "$apt/updated" || return 1
    fi
    rm -rf "$dir" && mkdir -p "$dir"
    if ! (cd "$dir" && cross_apt apt-get -qq source --download-only --only-source \
        "$name=$version" >/dev/null); then
        # Perhaps the lists are older than the archive: look again once.
        cross_apt apt-get -qq update || return 1
        if ! (cd "$dir" && cross_apt apt-get -qq source --download-only --only-source \
            "$name=$version" >/dev/null); then
            echo "error: the Debian archive no longer serves $name $version; it has:" \
                "$(cross_apt apt-cache showsrc --only-source "$name" |
                    sed -n 's/^Version: //p' | tr '\n' ' ')" >&2
            echo "Move the pin in scripts/cross/libraries.sh to the version above." >&2
            return 1
        fi
    fi
    local dsc=$dir/${name}_${version#*:}.dsc fetched
    fetched=$(sed -n 's/^Version: //p' "$dsc" 2>/dev/null | head -n 1)
    if [ "$fetched" != "$version" ]; then
        echo "error: fetched $name ${fetched:-(no .dsc)}, but $version is pinned" >&2
        return 1
    fi
    # Debian's patches applied, as in Debian's own build.
    if ! dpkg-source --no-copy -x "$dsc" "$dir/tree" >"$dir/unpack.log" 2>&1; then
        cat "$dir/unpack.log" >&2
        return 1
    fi
    touch "$dir/tree/.unpacked"
}

# How each target compiles: CMake projects, configure scripts, C flags.
# libxlsxwriter writes a cell's number with fprintf's %.16G, and Windows'
# msvcrt.dll gives the exponent three digits (1E-007, glibc and musl
# 1E-07): on Windows the libraries take mingw-w64's C99 printf.
cross_cmake() {
    case $target in
    # CMake runs its probes of type sizes under node: not with emcmake's
    # node flag, which today's node refuses, and with the WebAssembly
    # inside the script, as node's fetch takes no file name (the probes
    # take the linker flags only under the newer policy).
    web)
        emcmake cmake -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
            -DCMAKE_EXE_LINKER_FLAGS=-sSINGLE_FILE=1 -DCMAKE_POLICY_DEFAULT_CMP0056=NEW "$@"
        ;;
    windows) cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" "$@" ;;
    esac
}
cross_make() {
    case $target in
    web) emmake make "$@" ;;
    windows) make "$@" ;;
    esac
}
cross_cflags() {
    case $target in
    web) echo "-O2" ;;
    windows) echo "-O2 -D__USE_MINGW_ANSI_STDIO=1" ;;
    esac
}
cross_compiler() {
    case $target in
    web)
        dpkg-query -W -f='${Package} ${Version}\n' emscripten
        node --version
        ;;
    windows)
        dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
        cat "$root/cmake/mingw-w64.cmake"
        ;;
    esac
}

# The recipes: run in a copy of the source tree, installing into $prefix;
# $deps holds the prefixes of the libraries it is built on. Only the static
# library, its headers and its pkg-config file are wanted. Each step is
# chained with &&: a recipe runs where the shell's -e does not apply.
recipe_zlib() {
    case $target in
    web) CFLAGS="$(cross_cflags)" emconfigure ./configure --static --prefix="$prefix" ;;
    windows)
        CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix CFLAGS="$(cross_cflags)" \
            ./configure --static --prefix="$prefix"
        ;;
    esac && cross_make -j"$(nproc)" libz.a && cross_make install
}

# The CMake project in folder $1, configured with the options after it,
# built and installed.
cross_cmake_build() {
    cross_cmake -S "$1" -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_C_FLAGS="$(cross_cflags)" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$deps" \
        -DCMAKE_FIND_ROOT_PATH="$deps" "${@:2}" &&
        cmake --build build -j"$(nproc)" && cmake --install build
}

# Debian builds expat with its configure script, which defines XML_DTD and
# XML_NS as 1, and Debian's security patches test "XML_DTD == 1"; the CMake
# template defines them empty: it is made to say 1 as well.
recipe_expat() {
    sed -i 's/^#cmakedefine \(XML_DTD\|XML_NS\)$/#cmakedefine \1 1/' expat/expat_config.h.cmake &&
        [ "$(grep -c '^#cmakedefine XML_\(DTD\|NS\) 1$' expat/expat_config.h.cmake)" = 2 ] &&
        cross_cmake_build expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
            -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
            -DEXPAT_BUILD_PKGCONFIG=ON
}

# Debian's libzip also reads bzip2-compressed and encrypted zip entries; a
# workbook has neither, so those libraries stay out.
recipe_libzip() {
    cross_cmake_build . -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

# Debian builds it on its minizip and OpenSSL's MD5; here on the copies in
# its own source (the same minizip; MD5 only tells images apart).
recipe_libxlsxwriter() {
    cross_cmake_build . -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF -DBUILD_TESTS=OFF \
        -DBUILD_EXAMPLES=OFF
}

# The prefix library $1 at version $2 is kept in, by its key; $deps: the
# prefixes of the libraries it is built on.
cross_prefix() {
    local name=$1 version=$2 key
    key=$( {
        echo "$name $version $target"
        cross_compiler
        declare -f "recipe_$name" cross_cmake_build cross_cmake cross_make cross_cflags
        echo "$deps"
    } | sha256sum | cut -c1-16)
    echo "$root/build-cross/$target/$name-${version#*:}-$key"
}

# Builds library $1 at version $2 into $prefix (its sources fetched).
cross_build() {
    local name=$1 version=$2 base=$root/build-cross/$target started=$SECONDS
    local work=$base/work-$name
    rm -rf "$work" "$base/$name-"*
    mkdir -p "$base" && cp -a "$root/build-cross/sources/${name}_${version#*:}/tree" "$work" ||
        return 1
    if ! (cd "$work" && "recipe_$name") >"$base/$name.log" 2>&1; then
        tail -n 30 "$base/$name.log" >&2
        echo "error: building $name $version for $target failed; the log: $base/$name.log" >&2
        return 1
    fi
    rm -rf "$work"
    touch "$prefix/.built"
    echo "$name $version for $target: built in $((SECONDS - started)) s"
}

build_workbook_libraries() {
    local target=$1 started=$SECONDS pin name version needs dep deps prefix
    local -A versions=() needed=() prefixes=() running=()
    local order=() missing=()
    # Each key takes in the keys of the libraries built on before.
    for pin in "${KESIT_CROSS_PINS[@]}"; do
        read -r name version needs <<<"$pin"
        deps=""
        for dep in $needs; do deps+="${deps:+;}${prefixes[$dep]}"; done
        versions[$name]=$version needed[$name]=$needs
        prefixes[$name]=$(deps=$deps cross_prefix "$name" "$version")
        order+=("$name")
        if [ -f "${prefixes[$name]}/.built" ]; then
            echo "$name $version for $target: built before (${prefixes[$name]})"
        else
            missing+=("$name")
            cross_source "$name" "$version" || return 1
        fi
    done
    # Each starts once those it is built on are there, beside the others:
    # emscripten runs CMake's probes one after another, each a compile and
    # a link, and two of them take both cores.
    local failed=false ready pid
    while [ ${#missing[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
        local waiting=()
        for name in "${missing[@]}"; do
            ready=true
            for dep in ${needed[$name]}; do
                [ -f "${prefixes[$dep]}/.built" ] || ready=false
            done
            if $ready && ! $failed; then
                deps=""
                for dep in ${needed[$name]}; do deps+="${deps:+;}${prefixes[$dep]}"; done
                deps=$deps prefix=${prefixes[$name]} cross_build "$name" "${versions[$name]}" &
                running[$!]=$name
            elif ! $failed; then
                waiting+=("$name")
            fi
        done
        missing=("${waiting[@]}")
        [ ${#running[@]} -gt 0 ] || break
        wait -n -p pid "${!running[@]}" || failed=true
        unset "running[$pid]"
    done
    if $failed || [ ${#missing[@]} -gt 0 ]; then
        echo "error: the workbook libraries for $target were not built" >&2
        return 1
    fi
    echo "workbook libraries for $target: $((SECONDS - started)) s"
    # kesit finds them through pkg-config (static: libzip's zlib too) and
    # CMake's find_library, which look only inside the find root when
    # cross-compiling. A cached pkg-config answer would name the prefixes
    # of an earlier build: asked again on every configure.
    deps=""
    for name in "${order[@]}"; do deps+="${deps:+;}${prefixes[$name]}"; done
    KESIT_CROSS_CMAKE_OPTIONS=(-DKESIT_WITH_WORKBOOKS=ON "-DCMAKE_PREFIX_PATH=$deps"
        "-DCMAKE_FIND_ROOT_PATH=$deps" -DPKG_CONFIG_ARGN=--static
        -U "__pkg_config_checked_*" -U "pkgcfg_lib_*")
}
