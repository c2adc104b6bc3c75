#!/bin/sh
# compare_builds.sh -- compares the downloads of two builds of the same sources, named in
# FIRST/SHA256SUMS: each must be the same file in AGAIN. A download that differs is named as
# made with other Debian packages when the records of what its two builds were made with
# (FIRST_WITH/NAME and AGAIN_WITH/NAME, written by tools/ports/release.sh) differ, with the
# packages that differ; otherwise it is unreproducible, and with SHOW=diffoscope diffoscope
# shows where. Exits 0 when every download is the same, 1 when one differs.
#   sh tools/checks/compare_builds.sh FIRST FIRST_WITH AGAIN AGAIN_WITH
set -eu
first=$1 first_with=$2 again=$3 again_with=$4
if cmp -s "$first/SHA256SUMS" "$again/SHA256SUMS"; then
    echo "compare: the same $(wc -l <"$first/SHA256SUMS") downloads, byte for byte:"
    cat "$first/SHA256SUMS"
    exit 0
fi
echo "compare: the downloads built again differ:" >&2
diff "$first/SHA256SUMS" "$again/SHA256SUMS" >&2 || true
for name in $(cut -d ' ' -f 3 "$first/SHA256SUMS"); do
    cmp -s "$first/$name" "$again/$name" && continue
    if [ ! -f "$first_with/$name" ] || [ ! -f "$again_with/$name" ]; then
        echo "== $name: unreproducible, and no record of the packages it was built with" >&2
    elif ! cmp -s "$first_with/$name" "$again_with/$name"; then
        # The machine's packages changed between the two builds (an upgrade, another install):
        # other bytes from the same sources say nothing of the sources.
        echo "== $name: not comparable: its two builds were made with other Debian packages;" \
            "the packages that differ (< first build, > second):" >&2
        diff "$first_with/$name" "$again_with/$name" | grep '^[<>]' >&2 || true
        continue
    else
        echo "== $name: unreproducible: built from the same sources with the same packages" >&2
    fi
    if [ "${SHOW:-}" = diffoscope ]; then
        diffoscope --text - --max-report-size 400000 "$first/$name" "$again/$name" >&2 || true
    fi
done
exit 1
