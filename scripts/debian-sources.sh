# Sourced by scripts/web-deps and scripts/windows-deps, after they list the Debian source packages
# they build in the array "sources": sets cache_root (the cache folder, KELVANE_CACHE or
# ~/.cache/kelvane), downloads each source package into its "sources" folder, puts the versions
# taken into the array "versions" and defines unpack_source.

cache_root=${KELVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvane}
downloads=$cache_root/sources
mkdir -p "$downloads"

# Downloads the newest version of a source package that the archive still serves, into the
# downloads folder, and prints that version: the one built, and the one the cache's name gives.
download_source() {
    local version
    for version in $(apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -rV | uniq); do
        if [ -f "$downloads/$1_${version#*:}.dsc" ] ||
            (cd "$downloads" && apt-get source --download-only "$1=$version" >/dev/null 2>&1); then
            echo "${version#*:}"
            return 0
        fi
    done
    echo "$(basename "$0"): no downloadable source for $1" >&2
    return 1
}
declare -A versions
for package in "${sources[@]}"; do versions[$package]=$(download_source "$package"); done

# Unpacks a downloaded source with Debian's patches into a folder, whole or not at all: it is
# unpacked beside and renamed into place, so an interrupted run never leaves half a tree that
# the next run would take for a whole one.
unpack_source() {  # unpack_source PACKAGE FOLDER
    [ -d "$2" ] && return 0
    rm -rf "$2.unpacking"
    dpkg-source -x --no-check "$downloads/$1_${versions[$1]}.dsc" "$2.unpacking" >/dev/null
    mv "$2.unpacking" "$2"
}
