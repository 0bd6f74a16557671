# Sourced by the scripts: installs the Debian packages that are missing.
kv_install() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Wine's 32-bit half (wine32) comes from the i386 architecture.
kv_enable_i386() {
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo dpkg --add-architecture i386
}

# Enough to build the plug-in and the command-line host (scripts/demo.sh).
kv_install_demo_tools() {
    kv_install cmake make g++ libpng-dev libjpeg62-turbo-dev
}

kv_install_build_tools() {
    kv_install_demo_tools
    kv_install googletest libbenchmark-dev
}

# The cross build for 32-bit Windows and Wine to run it.
kv_install_cross_tools() {
    kv_enable_i386
    kv_install g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
}

# clang and its libFuzzer runtime, for the fuzz leg of scripts/test.sh.
kv_install_fuzz_tools() {
    kv_install clang libclang-rt-14-dev
}
