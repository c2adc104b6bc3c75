# crosslibs/apt_sources.sh -- the source packages, from Debian's archive through a private apt
# configuration made from the machine's mirrors (its sources and keys are read, never changed).
# Sourced by tools/setup/crosslibs.sh; uses CACHE_ROOT, APT_MAX_AGE, TARGET, log, die and lock,
# and defines
#   fetch_sources   finds the version apt would fetch of each source package the target needs
#                   (SOURCE_PACKAGES, and VERSIONS and VER_<package> for each), and downloads
#                   each once into POOL

APT_DIR=$CACHE_ROOT/sources/apt
POOL=$CACHE_ROOT/sources/pool

apt_private() {
    # $1 = apt-get or apt-cache, then its arguments.
    cmd=$1
    shift
    if [ "$(id -u)" -eq 0 ]; then
        # apt's download user _apt cannot enter a private folder under
        # /root; download as root, as apt itself would after a warning.
        set -- -o APT::Sandbox::User=root "$@"
    fi
    "$cmd" -o "Dir::Etc::SourceList=$APT_DIR/debian-src.sources" \
        -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d" \
        -o "Dir::State::Lists=$APT_DIR/lists" \
        -o "Dir::Cache=$APT_DIR/cache" \
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" \
        "$@"
}

# deb822 stanzas with Types: deb-src for every enabled "deb" entry of the
# machine: deb822 .sources files and classic one-line .list files.
make_source_list() {
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function reset() { types = ""; uris = ""; suites = ""; comps = ""; signed = ""; trusted = ""; enabled = ""; last = "" }
            function flush() {
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false|0)$/ && uris != "" && suites != "") {
                    print "Types: deb-src"
                    print "URIs: " uris
                    print "Suites: " suites
                    if (comps != "") print "Components: " comps
                    if (signed != "") print "Signed-By:" signed
                    if (trusted != "") print "Trusted: " trusted
                    print ""
                }
                reset()
            }
            BEGIN { reset() }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ { if (last == "signed-by") signed = signed "\n" $0; next }
            {
                i = index($0, ":"); if (i == 0) next
                key = tolower(substr($0, 1, i - 1)); val = substr($0, i + 1); sub(/^[ \t]+/, "", val); sub(/[ \t]+$/, "", val)
                last = key
                if (key == "types") types = val
                else if (key == "uris") uris = val
                else if (key == "suites") suites = val
                else if (key == "components") comps = val
                else if (key == "signed-by") signed = (val == "" ? "" : " " val)
                else if (key == "trusted") trusted = val
                else if (key == "enabled") enabled = tolower(val)
            }
            END { flush() }
        ' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '
            /^[ \t]*deb[ \t]/ {
                line = $0; sub(/^[ \t]*deb[ \t]+/, "", line); sub(/[ \t]*#.*$/, "", line)
                signed = ""; trusted = ""
                if (line ~ /^\[/) {
                    opts = substr(line, 2, index(line, "]") - 2); line = substr(line, index(line, "]") + 1)
                    n = split(opts, o, /[ \t]+/)
                    for (k = 1; k <= n; k++) {
                        if (o[k] ~ /^signed-by=/) { signed = o[k]; sub(/^signed-by=/, "", signed) }
                        if (o[k] ~ /^trusted=/) { trusted = o[k]; sub(/^trusted=/, "", trusted) }
                    }
                }
                n = split(line, w, /[ \t]+/); j = 1; while (j <= n && w[j] == "") j++
                if (n - j < 1) next
                print "Types: deb-src"; print "URIs: " w[j]; print "Suites: " w[j + 1]
                comps = ""; for (k = j + 2; k <= n; k++) if (w[k] != "") comps = comps (comps == "" ? "" : " ") w[k]
                if (comps != "") print "Components: " comps
                if (signed != "") print "Signed-By: " signed
                if (trusted != "") print "Trusted: " trusted
                print ""
            }
        ' "$f"
    done
}

# Makes the private source list, and fetches its package lists when it changed or they are older
# than APT_MAX_AGE minutes.
update_source_lists() {
    make_source_list >"$APT_DIR/debian-src.sources.new"
    [ -s "$APT_DIR/debian-src.sources.new" ] || die "no deb entries found in the machine's apt sources"
    need_update=no
    if ! cmp -s "$APT_DIR/debian-src.sources.new" "$APT_DIR/debian-src.sources"; then
        mv "$APT_DIR/debian-src.sources.new" "$APT_DIR/debian-src.sources"
        need_update=yes
    else
        rm -f "$APT_DIR/debian-src.sources.new"
    fi
    if [ ! -f "$APT_DIR/updated" ] || [ -n "$(find "$APT_DIR/updated" -mmin "+$APT_MAX_AGE")" ]; then
        need_update=yes
    fi
    if [ $need_update = yes ]; then
        log "fetching the source package lists (private apt lists in $APT_DIR)"
        if apt_private apt-get -q update >"$APT_DIR/update.log" 2>&1; then
            touch "$APT_DIR/updated"
        else
            cat "$APT_DIR/update.log" >&2
            log "warning: apt-get update failed; using the lists there are"
        fi
    fi
}

# The version apt would fetch for each source package, from its .dsc name.
find_versions() {
    VERSIONS=""
    for pkg in $SOURCE_PACKAGES; do
        dsc=$(apt_private apt-get source --only-source --print-uris "$pkg" 2>/dev/null |
            awk -v p="$pkg" '/^'"'"'/ && $2 ~ "^" p "_.*\\.dsc$" { print $2; exit }')
        [ -n "$dsc" ] || die "no source package $pkg in the lists (see $APT_DIR/update.log)"
        ver=${dsc#"${pkg}_"}
        ver=${ver%.dsc}
        VERSIONS="$VERSIONS $pkg=$ver"
        eval "VER_$(echo "$pkg" | tr -c 'a-z0-9\n' '_')=\$ver"
    done
    VERSIONS=${VERSIONS# }
    log "source packages: $VERSIONS"
}

# Downloads each source package once into $POOL/<pkg>_<ver> (checked by apt
# against the signed lists).
fetch_source() {
    pkg=$1
    ver=$2
    dir=$POOL/${pkg}_$ver
    [ -f "$dir/${pkg}_$ver.dsc" ] && return 0
    tmp=$POOL/.fetch-${pkg}_$ver.$$
    rm -rf "$tmp"
    mkdir -p "$tmp"
    log "downloading source package $pkg $ver"
    if ! (cd "$tmp" && apt_private apt-get -q source --only-source --download-only "$pkg=$ver") >"$tmp.log" 2>&1; then
        cat "$tmp.log" >&2
        rm -rf "$tmp" "$tmp.log"
        die "apt-get source $pkg=$ver failed"
    fi
    rm -f "$tmp.log"
    rm -rf "$dir"
    mv "$tmp" "$dir"
}

fetch_sources() {
    SOURCE_PACKAGES="libsdl2 freetype libsdl2-ttf"
    [ "$TARGET" = windows ] && SOURCE_PACKAGES="$SOURCE_PACKAGES libsdl2-image"
    mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" \
        "$APT_DIR/cache/archives/partial" "$POOL"
    exec 8>"$CACHE_ROOT/sources/.lock"
    lock 8 "$CACHE_ROOT/sources/.lock"
    update_source_lists
    find_versions
    # Holding the lock, any download folder left here is from a killed run.
    for stale in "$POOL"/.fetch-*; do
        [ -e "$stale" ] && rm -rf "$stale"
    done
    for pv in $VERSIONS; do
        fetch_source "${pv%%=*}" "${pv#*=}"
    done
    exec 8>&-
}
