# The Debian mirror this machine's apt uses for a suite, so a new tree is made
# from the same archive (a local mirror, a proxy, a snapshot) and not from a
# host named here. Source it, then: debian_mirror SUITE [ROOT]
# Prints the first URI of an enabled "deb" entry for exactly SUITE, read from
# ROOT/etc/apt/sources.list, sources.list.d/*.list and sources.list.d/*.sources;
# fails when there is none.
debian_mirror() {
  local suite=${1:?suite} root=${2:-} list=() sources=() f
  [ -f "$root/etc/apt/sources.list" ] && list+=("$root/etc/apt/sources.list")
  for f in "$root"/etc/apt/sources.list.d/*.list; do [ -f "$f" ] && list+=("$f"); done
  for f in "$root"/etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && sources+=("$f"); done
  {
    # one-line style: deb [options] URI suite component...
    [ ${#list[@]} -eq 0 ] || awk -v suite="$suite" '
      { sub(/#.*/, "") }
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) print $i
      }' "${list[@]}"
    # deb822 style: stanzas of Types, URIs, Suites, Enabled
    [ ${#sources[@]} -eq 0 ] || awk -v suite="$suite" '
      function flush(   n, k, s, u) {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          n = split(suites, s, " ")
          for (k = 1; k <= n; k++) if (s[k] == suite) { split(uris, u, " "); if (u[1] != "") print u[1]; break }
        }
        types = uris = suites = ""; enabled = "yes"
      }
      BEGIN { enabled = "yes" }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { line = $0; key = tolower(line); sub(/:.*/, "", key); sub(/^[^:]*:[ \t]*/, "", line)
        if (key == "types") types = line; else if (key == "uris") uris = line
        else if (key == "suites") suites = line; else if (key == "enabled") enabled = line }
      END { flush() }' "${sources[@]}"
  } | head -n 1 | grep . || { echo "no apt source for Debian $suite in $root/etc/apt" >&2; return 1; }
}
