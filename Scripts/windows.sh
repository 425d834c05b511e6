# What the Windows build needs beyond Scripts/setup.sh: the cross compiler, and the libraries built with it.
# Sourced after that file, with the top folder as working directory.

windows_libraries=$PWD/build/windows-libraries

# apt-get with a list of source packages that is derived from this machine's own list and kept under build/.
apt_for_sources() {
    local tool=$1 state=$windows_libraries/apt
    shift
    "$tool" -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts=- -o Dir::State::Lists="$state/lists" \
        -o Dir::Cache="$state" -o APT::Sandbox::User="$(id -un)" "$@"
}

list_source_packages() {
    mkdir -p "$windows_libraries/apt/lists/partial"
    apt-get indextargets --no-release-info 'Identifier: Packages' 'Component: main' \
        --format 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(REPO_URI) $(RELEASE) main' |
        grep -E ' bookworm(-security|-updates)? main$' | sort -u >"$windows_libraries/apt/sources.list"
    apt_for_sources apt-get -qq update
}

# fetch_source PACKAGE unpacks it into the folder of that name. A mirror may list a version that it no longer has.
fetch_source() {
    local package=$1 version
    for version in $(apt_for_sources apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' | sort -urV); do
        rm -rf "$windows_libraries/download" "${windows_libraries:?}/$package"
        mkdir "$windows_libraries/download"
        if (cd "$windows_libraries/download" && apt_for_sources apt-get -qq source --download-only "$package=$version"); then
            # apt has checked the files against the signed index.
            dpkg-source -q --no-check --no-copy --extract "$windows_libraries"/download/*.dsc "$windows_libraries/$package"
            return
        fi
    done
    echo "No version of the source package $package could be fetched." >&2
    return 1
}

# build_windows_library SOURCE_FOLDER [CMAKE_OPTION...]
build_windows_library() {
    local source=$1 folder
    folder=$windows_libraries/$(basename "$1")-build
    shift
    cmake -S "$source" -B "$folder" -G Ninja --toolchain "$PWD/cmake/MinGW.cmake" --log-level=WARNING -Wno-dev \
        --install-prefix "$windows_libraries/installed" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_MESSAGE=NEVER "$@"
    cmake --build "$folder" --target install
}

set_up_windows_build() {
    install_packages cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev
    [ ! "$windows_libraries/complete" -nt "${BASH_SOURCE[0]}" ] || return 0

    echo "Building libpng, libjpeg, libebur128 and GoogleTest for Windows"
    rm -rf "$windows_libraries"
    list_source_packages
    fetch_source libpng1.6
    fetch_source libjpeg-turbo
    fetch_source libebur128
    build_windows_library "$windows_libraries/libpng1.6" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    build_windows_library "$windows_libraries/libjpeg-turbo" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    build_windows_library "$windows_libraries/libebur128" -DBUILD_SHARED_LIBS=OFF
    build_windows_library /usr/src/googletest

    # JUCE includes this private header too.
    cp "$windows_libraries/libjpeg-turbo/jpegint.h" "$windows_libraries/installed/include"
    touch "$windows_libraries/complete"
}
