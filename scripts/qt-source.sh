# Sourced by build-qt-windows.sh and build-qt-wasm.sh: what building a
# static Qt into a cache takes on either, from Debian's qt6-base source, the
# very version of the host's qt6-base-dev, unpacked once.

# claim_qt_prefix PREFIX WORK BUILDING STAMP WHO: clears PREFIX for a new
# build. A leftover of an interrupted run (BUILDING is there), or a cache of
# an older recipe (STAMP is), is ours to clear; anything else is not.
claim_qt_prefix() {
  local prefix=$1 work=$2 building=$3 stamp=$4 who=$5
  if [ -e "$prefix" ] && [ ! -e "$building" ] && [ ! -e "$stamp" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "$who: $prefix exists and is not a Qt this script started; remove it first" >&2
    exit 1
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix" "$work"
  touch "$building"
}

# apply_qt_patches FOLDER SRC: our patches to Debian's source (FOLDER/*.patch,
# each explained in its own file). A patch already applied (a source kept
# from an earlier run) is left as it is.
apply_qt_patches() {
  local p
  shopt -s nullglob
  for p in "$1"/*.patch; do
    if ! patch -d "$2" -p1 -R --dry-run -s -f < "$p" > /dev/null; then
      patch -d "$2" -p1 --forward < "$p"
    fi
  done
  shopt -u nullglob
}

# drop_qt_work WORK DEFAULT_WORK: the scratch folder goes after an install,
# unless VELT_KEEP_QT_WORK=1; the shared work folder too once no other
# prefix uses it.
drop_qt_work() {
  [ "${VELT_KEEP_QT_WORK:-0}" != 1 ] || return 0
  rm -rf "$1"
  if [ "$1" = "$2" ]; then rmdir "$(dirname "$1")" 2>/dev/null || true; fi
}

# The source:
# apt-get source needs deb-src entries. They are derived from the machine's
# own deb entries (same archives, suites, components and keys) and kept in a
# private apt configuration, so that neither the system's sources nor its
# package lists change and no archive address is written down here.

# fetch_qt_source WORK VERSION WHO: unpacks qt6-base=VERSION below WORK/source
# and sets `src` to the unpacked folder; WHO names the caller in messages.
fetch_qt_source() {
  local work=$1 src_version=$2 who=$3
  apt_dir=$work/apt
  src_parent=$work/source
  src=$src_parent/qt6-base-${src_version%-*}
  if [ ! -f "$src/.velt-unpacked" ]; then
    rm -rf "$apt_dir" "$src_parent"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_parent"

    shopt -s nullglob
    list_files=()
    [ -f /etc/apt/sources.list ] && list_files+=(/etc/apt/sources.list)
    list_files+=(/etc/apt/sources.list.d/*.list)
    deb822_files=(/etc/apt/sources.list.d/*.sources)
    shopt -u nullglob

    : > "$apt_dir/sources.list"
    for f in "${list_files[@]}"; do
      awk '$1 == "deb" { sub(/^[ \t]*deb[ \t]+/, "deb-src "); print }' "$f" >> "$apt_dir/sources.list"
    done
    # deb822: one stanza per paragraph; keep every line (an inline Signed-By
    # key spans several) and only turn the Types of a deb stanza into deb-src.
    for f in "${deb822_files[@]}"; do
      awk 'BEGIN { RS = ""; ORS = "" }
        { n = split($0, line, "\n"); out = ""; deb = 0; enabled = 1
          for (i = 1; i <= n; i++) {
            l = line[i]
            if (l ~ /^[Tt]ypes:/) { if (l ~ /[ \t]deb([ \t]|$)/) deb = 1; l = "Types: deb-src" }
            if (l ~ /^[Ee]nabled:[ \t]*[Nn]o/) enabled = 0
            out = out l "\n"
          }
          if (deb && enabled) print out "\n" }' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
    done

    apt_opts=(
      -o "Dir::Etc::SourceList=$apt_dir/sources.list"
      -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
      -o "Dir::State::Lists=$apt_dir/lists"
      -o "Dir::Cache=$apt_dir/cache"
    )
    # A third-party archive without source indices only costs a warning here;
    # whether Debian's qt6-base was found is what apt-get source tells.
    apt-get -q "${apt_opts[@]}" update || echo "$who: apt-get update reported errors, trying anyway" >&2
    (cd "$src_parent" && apt-get -q "${apt_opts[@]}" source --only-source "qt6-base=$src_version")
    touch "$src/.velt-unpacked"
  fi
}
