# Shared by the commands in the top folder: installs what is missing, fetches the fonts, builds.
# Sourced with the top folder as working directory.

build_packages=(
    g++ cmake ninja-build pkg-config juce-modules-source libgtest-dev libebur128-dev
    zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libcurl4-openssl-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev libxcomposite-dev libxcb1-dev
)

fonts_package=@expo-google-fonts/raleway@0.4.2
fonts_sha256=b14edd97966622c3ecab0ab5e0532b9f8c892d1ea7cc3e391709137bee4e227d

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    if ! grep -qsx 'VERSION_CODENAME=bookworm' /etc/os-release; then
        echo "This is not Debian 12, so nothing is installed. Needed are the equivalents of: $*" >&2
        return
    fi

    local package missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing ${missing[*]}"
    as_root apt-get -qq update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends "${missing[@]}"
}

fetch_fonts() {
    [ ! -d build/fonts ] || return 0
    command -v npm >/dev/null || install_packages npm ca-certificates

    echo "Fetching the Raleway fonts"
    rm -rf build/fonts.part
    mkdir -p build/fonts.part
    (
        cd build/fonts.part
        npm pack --silent "$fonts_package" >/dev/null
        archive=$(echo ./*.tgz)
        echo "$fonts_sha256  $archive" | sha256sum --check --quiet
        for face in 300Light 400Regular 600SemiBold 700Bold; do
            tar -xzOf "$archive" "package/$face/Raleway_$face.ttf" >"Raleway-${face:3}.ttf"
        done
        rm "$archive"
    )
    mv build/fonts.part build/fonts
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    install_packages "${build_packages[@]}"
    fetch_fonts
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
    cmake --build "build/$preset" ${1:+--target "$@"}
}

# isolated COMMAND...: runs it with an empty home folder and a virtual screen. Needs the packages xvfb and xauth.
isolated() (
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$home" \
        xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24 -noreset' "$@"
)
