# The entry points' shared steps (sourced by tools/setup, tools/demo and tools/test): calm output,
# one line as a long step starts and one as it ends, with its duration; the step's whole output in
# a log of its own under out/logs/, and on failure that log's last 40 lines and its path.
#
# On a terminal a running step shows its progress in place (a build its [done/total] figure); in
# CI (CI set) or with the output going to a file, only plain lines.

steps_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
steps_watcher=

if [[ -t 1 && -z ${CI:-} ]]; then steps_live=true; else steps_live=false; fi

# steps_begin NAME: this run's logs go to out/logs/NAME-<date>-<time>/.
steps_begin() {
  steps_log_dir=$steps_root/out/logs/$1-$(date +%Y%m%d-%H%M%S)
  mkdir -p "$steps_log_dir"
  echo "$1: the full output goes to ${steps_log_dir#"$steps_root"/}/"
  trap steps_stop_watcher EXIT
}

steps_stop_watcher() {
  if [[ -n $steps_watcher ]]; then
    kill "$steps_watcher" 2>/dev/null || true
    wait "$steps_watcher" 2>/dev/null || true
    steps_watcher=
  fi
}

# "7 s", "2 min 05 s"
steps_duration() {
  local s=$1
  if ((s < 60)); then echo "$s s"; else printf '%d min %02d s\n' $((s / 60)) $((s % 60)); fi
}

# The last [done/total] figure a build wrote to its log (ninja's own, or a sub-build's).
steps_figure() {
  local figure
  figure=$(grep -ao '^\[[0-9]*/[0-9]*\]' "$1" 2>/dev/null | tail -n 1) || true
  echo "$figure"
}

steps_watch() {
  local label=$1 log=$2 start=$3
  while sleep 1; do
    printf '\r\033[K  … %s %s %s' "$label" "$(steps_figure "$log")" "$(steps_duration $((SECONDS - start)))"
  done
}

# steps_run LABEL LOGNAME COMMAND...: runs COMMAND with its output in LOGNAME.log. Returns its
# status; a failure has been shown.
steps_run() {
  local label=$1 log=$steps_log_dir/$2.log status=0 start=$SECONDS
  shift 2
  echo "▸ $label"
  if $steps_live; then
    steps_watch "$label" "$log" "$start" &
    steps_watcher=$!
  fi
  "$@" >"$log" 2>&1 </dev/null || status=$?
  steps_stop_watcher
  $steps_live && printf '\r\033[K'
  local took
  took=$(steps_duration $((SECONDS - start)))
  if ((status == 0)); then
    echo "  done in $took"
  else
    echo "  FAILED after $took (exit status $status); the last 40 lines of ${log#"$steps_root"/}:"
    tail -n 40 "$log" | sed 's/^/  | /'
    echo "  the whole log: $log"
  fi
  return "$status"
}

# packages_of SECTION...: the packages that tools/packages.txt lists under these sections.
packages_of() {
  local wanted=" $* " section='' line
  while IFS= read -r line || [[ -n $line ]]; do
    line=${line%%[[:space:]]}
    if [[ $line =~ ^##[[:space:]]*([A-Za-z0-9_-]+) ]]; then
      section=${BASH_REMATCH[1]}
    elif [[ -n $line && $line != \#* && $wanted == *" $section "* ]]; then
      echo "${line//[[:space:]]/}"
    fi
  done <"$steps_root/tools/packages.txt"
}

# steps_install SECTION...: installs what those sections list and is not there yet (apt's output
# in packages.log); nothing at all when everything is installed.
steps_install() {
  local -a packages missing=()
  mapfile -t packages < <(packages_of "$@")
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then
    echo "▸ packages ($*): all ${#packages[@]} installed"
    return 0
  fi
  steps_run "installing ${#missing[@]} packages ($*) with what they need" packages \
    steps_apt_install "${missing[@]}" || return
  local fetched
  fetched=$(grep -ao 'Need to get [^ ]* [kMG]*B' "$steps_log_dir/packages.log" | tail -n 1) || true
  local added
  added=$(grep -ao '[0-9]* newly installed' "$steps_log_dir/packages.log" | tail -n 1) || true
  [[ -n $fetched$added ]] && echo "  ${added:+$added, }${fetched:+${fetched#Need to }}"
  return 0
}

steps_apt_install() {
  local sudo_cmd=(env DEBIAN_FRONTEND=noninteractive)
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo "${sudo_cmd[@]}")
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update &&
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "$@"
}

# steps_setup_deps: every executable tests/**/setup-deps, for what a test needs beyond packages.
steps_setup_deps() {
  local script
  while IFS= read -r script; do
    steps_run "setting up ${script#"$steps_root"/}" "setup-deps-$(basename "$(dirname "$script")")" \
      "$script" || return
  done < <(find "$steps_root/tests" -name setup-deps -type f -perm -u+x | sort)
}

# steps_configure PRESET [CMAKE ARGS...]
steps_configure() {
  local preset=$1
  shift
  steps_run "configuring the $preset build${*:+ ($*)}" "configure-$preset" \
    cmake --preset "$preset" "$@"
}

# steps_build PRESET [TARGET...]: the whole preset, or only these targets.
steps_build() {
  local preset=$1
  shift
  local what="everything"
  (($#)) && what="$*"
  if (($#)); then
    steps_run "building $what ($preset)" "build-$preset" \
      cmake --build "$steps_root/build/$preset" -j2 --target "$@"
  else
    steps_run "building everything ($preset)" "build-$preset" cmake --build --preset "$preset"
  fi
}
