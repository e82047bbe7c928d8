#!/usr/bin/env bash
# The printing tests' own CUPS server, in a folder of the build, so that the
# tests never touch the printers of the machine they run on. CTest starts it
# before the printing tests and stops it after them (tests/CMakeLists.txt):
#
#   tools/test-cups.sh start DIR     a server listening on DIR/cups.sock
#   tools/test-cups.sh stop DIR      stops it and removes the PDFs its jobs made
#
# The tests reach it with CUPS_SERVER=DIR/cups.sock. Its queues:
#   PDF         the default: CUPS's PDF printer, which writes each job into the
#               job owner's PDF folder (~/PDF)
#   Hylkaa      refuses every job (cupsreject)
#   Keskeyttaa  takes jobs, then its filter fails and CUPS stops the job
#
# cupsd must run as root for its PDF printer (and refuses to run its filters
# as root, so they run as lp: the server's folder is made readable by lp).
# When lp cannot reach DIR (a build under a private home folder), the server
# keeps its files in a folder of its own under /tmp and DIR/cups.sock leads
# there. Where the server cannot be had (not root, CUPS not installed) start
# says why and succeeds, and the printing tests skip; with CI=true it fails
# instead.
set -u

cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
export CUPS_SERVER="$dir/cups.sock"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

note() { echo "test-cups: $*" >&2; }
unavailable() {
  note "$*"
  if [ "${CI:-}" = "true" ]; then
    note "CI needs the test printer."
    exit 1
  fi
  note "no test printer: the printing tests skip."
  exit 0
}

# The folder where the PDF printer puts this user's files.
pdf_folder() {
  local home user out
  user=$(id -un)
  home=$(getent passwd "$user" | cut -d: -f6)
  out='${HOME}/PDF'
  if [ -r /etc/cups/cups-pdf.conf ]; then
    local line
    line=$(grep -E '^[[:space:]]*Out[[:space:]]' /etc/cups/cups-pdf.conf | tail -1 | sed -E 's/^[[:space:]]*Out[[:space:]]+//')
    [ -n "$line" ] && out=$line
  fi
  out=${out//'${HOME}'/$home}
  out=${out//'${USER}'/$user}
  printf '%s\n' "$out"
}

# Where the server keeps its files: DIR, or the folder under /tmp it moved to.
run_dir() {
  if [ -f "$dir/run-dir" ]; then cat "$dir/run-dir"; else echo "$dir"; fi
}

# The cupsd that this folder started, if it still runs.
server_pid() {
  local pid
  [ -f "$dir/cupsd.pid" ] || return 1
  pid=$(cat "$dir/cupsd.pid")
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$(run_dir)/cupsd.conf" || return 1
  echo "$pid"
}

stop_server() {
  local pid
  if pid=$(server_pid); then
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do
      [ -d "/proc/$pid" ] || break
      sleep 0.1
    done
    [ -d "/proc/$pid" ] && kill -9 "$pid" 2>/dev/null
  fi
  # A folder under /tmp that the server moved to is its own: it goes with it.
  local run
  run=$(run_dir)
  if [ "$run" != "$dir" ]; then
    case $run in /tmp/nimivakka-test-cups.*) rm -rf -- "$run" ;; esac
    rm -f "$dir/run-dir" "$dir/cups.sock"
  fi
}

# Removes the PDFs that this server's jobs wrote, and the PDF folder itself
# when the start found none.
remove_pdfs() {
  [ -f "$dir/first-job" ] || return 0
  local first folder f id
  first=$(cat "$dir/first-job")
  folder=$(pdf_folder)
  if [ -d "$folder" ]; then
    for f in "$folder"/*-job_*.pdf; do
      [ -e "$f" ] || continue
      grep -qxF -- "$(basename "$f")" "$dir/pdfs-before" 2>/dev/null && continue
      id=${f##*-job_}
      id=${id%.pdf}
      case $id in '' | *[!0-9]*) continue ;; esac
      if [ "$id" -ge "$first" ] && [ "$id" -lt $((first + 1000000)) ]; then
        rm -f -- "$f"
      fi
    done
    if [ -f "$dir/pdf-folder-made" ]; then
      rmdir -- "$folder" 2>/dev/null || true
    fi
  fi
  rm -f "$dir/first-job" "$dir/pdf-folder-made"
}

start() {
  stop_server
  remove_pdfs
  [ "$(id -u)" -eq 0 ] || unavailable "not root: cupsd cannot run its PDF printer."
  for tool in cupsd lpadmin lpstat cupsreject; do
    command -v "$tool" >/dev/null 2>&1 || unavailable "$tool is not installed (./test.sh installs it)."
  done
  [ -f "$ppd" ] || unavailable "$ppd is missing (printer-driver-cups-pdf)."

  rm -rf "$dir"/{spool,cache,state,log,ppd,cups.sock,cupsd.conf,cups-files.conf,keskeyttaa.ppd,fail-filter}
  local run=$dir
  if command -v runuser >/dev/null 2>&1 && ! runuser -u lp -- test -r "$dir" -a -x "$dir" 2>/dev/null; then
    run=$(mktemp -d /tmp/nimivakka-test-cups.XXXXXX)
    chmod 755 "$run"
    echo "$run" >"$dir/run-dir"
    ln -s "$run/cups.sock" "$dir/cups.sock"
    note "lp cannot reach $dir; the server keeps its files in $run."
  fi
  mkdir -p "$run"/{spool/tmp,cache,state,log,ppd}
  cat >"$run/cupsd.conf" <<EOF
Listen $run/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$run/cups-files.conf" <<EOF
ServerRoot $run
RequestRoot $run/spool
CacheDir $run/cache
StateDir $run/state
TempDir $run/spool/tmp
AccessLog $run/log/access_log
ErrorLog $run/log/error_log
PageLog $run/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
User lp
Group lp
EOF
  # A filter that always fails, for the queue whose jobs fail after CUPS
  # took them.
  cat >"$run/fail-filter" <<'EOF'
#!/bin/sh
echo "ERROR: the test printer Keskeyttaa fails every job" >&2
exit 1
EOF
  chmod 755 "$run/fail-filter"
  sed "/^\*PCFileName:/a *cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 $run/fail-filter\"" \
    "$ppd" >"$run/keskeyttaa.ppd"

  # Job numbers of this run's own: the PDF printer names its files after them,
  # and they must not meet the names of files already in the PDF folder.
  local first
  first=$((100000000 + $(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 1000000000))
  printf '# Job cache file for CUPS v2.4\nNextJobId %s\n' "$first" >"$run/cache/job.cache"
  chgrp -R lp "$run"
  chmod -R g+rX "$run"

  local folder
  folder=$(pdf_folder)
  [ -d "$folder" ] || touch "$dir/pdf-folder-made"
  (cd "$folder" 2>/dev/null && ls -1) >"$dir/pdfs-before" 2>/dev/null || : >"$dir/pdfs-before"
  echo "$first" >"$dir/first-job"

  setsid cupsd -f -c "$run/cupsd.conf" -s "$run/cups-files.conf" </dev/null >"$run/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  local up=""
  for _ in $(seq 1 100); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then
      up=1
      break
    fi
    sleep 0.1
  done
  if [ -z "$up" ]; then
    cat "$run/log/cupsd.out" "$run/log/error_log" >&2 2>/dev/null
    stop_server
    unavailable "cupsd did not start."
  fi

  quiet() { "$@" 2>&1 | grep -v -e "drivers are deprecated" -e '^$' >&2; return "${PIPESTATUS[0]}"; }
  quiet lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo &&
    quiet lpadmin -d PDF &&
    quiet lpadmin -p Hylkaa -E -v file:/dev/null -P "$ppd" &&
    quiet cupsreject Hylkaa &&
    quiet lpadmin -p Keskeyttaa -E -v file:/dev/null -P "$run/keskeyttaa.ppd" -o printer-error-policy=abort-job ||
    {
      stop_server
      unavailable "the test queues could not be made."
    }
  note "$(lpstat -d) on $CUPS_SERVER"
}

case $cmd in
start) start ;;
stop)
  stop_server
  remove_pdfs
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
exit 0
