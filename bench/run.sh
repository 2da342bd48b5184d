#!/usr/bin/env bash
# Measures the program against a bare Qt window doing the same timing work, on a private Xvfb.
# Usage: bench/run.sh [--quick] [--accessibility] [--build-dir DIR]
#   (Release build, build-release by default; --accessibility: both run with a session bus and
#   the accessibility bus, as under a screen reader)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-release
quick=0
accessibility=0

fail() {
    echo "bench: $*" >&2
    exit 1
}

while (($#)); do
    case $1 in
    --quick) quick=1 ;;
    --accessibility) accessibility=1 ;;
    --build-dir)
        (($# >= 2)) || fail "--build-dir needs a folder"
        build=$2
        shift
        ;;
    -h | --help)
        sed -n 2,5p "${BASH_SOURCE[0]}" | sed 's/^# //'
        exit 0
        ;;
    *) fail "unknown argument $1 (try --help)" ;;
    esac
    shift
done

# Under --accessibility, in a session of the desktop checks' own (its bus, the accessibility
# bus and registry, and accessibility on in Qt as a screen reader turns it on): this script
# again, inside it.
if ((accessibility)) && [[ -z "${RANDGEN_BENCH_IN_SESSION:-}" ]]; then
    args=(--accessibility --build-dir "$build")
    ((quick)) && args+=(--quick)
    RANDGEN_BENCH_IN_SESSION=1 exec bash "$root/tests/desktop/session.sh" \
        bash "${BASH_SOURCE[0]}" "${args[@]}"
fi

# Seconds from exec. Idle runs: CPU over [idle_from, idle_from + idle_for], memory at
# memory_at. Busy runs: CPU and 5 ms ticks from busy_from, for busy_for. The floor loop:
# floor_for seconds a round.
if ((quick)); then
    reps=3 idle_for=2 busy_for=3 floor_for=2
else
    reps=5 idle_for=8 busy_for=10 floor_for=10
fi
starts=2 # start-up runs of each a round, beside its idle run
idle_from=1 memory_at=2 busy_from=1.5
settle_ms=1500

for tool in cmake ninja Xvfb pkg-config; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian: scripts/setup.sh xvfb libxcb1-dev)"
done
pkg-config --exists xcb || fail "xcb headers are missing (Debian package libxcb1-dev)"

# Build only what the bench runs, with the program's own flags.
if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
case $build_type in
Release) ;;
# CI reuses the test build rather than build the program a third time.
RelWithDebInfo) echo "bench: $build is a RelWithDebInfo build: figures for information only" ;;
*) fail "$build is a '$build_type' build; the bench needs Release (or RelWithDebInfo)" ;;
esac
cmake --build "$build" --target randgen bare_window busy_harness process_probe wake_floor
program=$build/app/randgen
harness=$build/bench/busy_harness
bare=$build/bench/bare_window
probe=$build/bench/process_probe
floor=$build/bench/wake_floor
# A freshly linked binary's pages stay dirty in the page cache until written back, and
# smaps counts them as the program's Private_Dirty: write them out first.
sync "$program" "$harness" "$bare" "$probe" "$floor"

work=$(mktemp -d "${TMPDIR:-/tmp}/randgen-bench.XXXXXX")
xvfb_pid=""
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

source "$root/scripts/xvfb.sh"
start_xvfb "$work" || fail "no X server"

mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
# No session bus: Qt gives up at once instead of starting dbus-launch.
((accessibility)) || export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
unset WAYLAND_DISPLAY SESSION_MANAGER

# measure OUTPUT PROBE-OPTIONS... -- COMMAND...
measure() {
    local out=$1
    shift
    if ! "$probe" "$@" >"$out" 2>>"$work/programs.log"; then
        cat "$work/programs.log" >&2
        fail "a run failed: $*"
    fi
}

idle_run() { # NAME COMMAND...
    local name=$1
    shift
    measure "$work/idle-$name-$rep" --memory-at $memory_at --cpu-from $idle_from \
        --cpu-for $idle_for -- "$@"
}

# A start alone, up to the window mapped: start-up times spread over tens of milliseconds
# from one start to the next, so the idle runs' five are joined by more of these.
start_run() { # NAME INDEX COMMAND...
    local name=$1 index=$2
    shift 2
    measure "$work/start-$name-$rep-$index" --cpu-from 0.1 --cpu-for 0.1 -- "$@"
}

busy_run() { # NAME COMMAND...
    local name=$1
    shift
    measure "$work/busy-$name-$rep" --cpu-from $busy_from --cpu-for $busy_for -- "$@" \
        --settle-ms $settle_ms
}

# The program's 5 ms steps run only while its mixed panel generates, a tenth of a busy run,
# against all of the bare window's: a tick run has that panel start again as each run ends,
# so that both count as many ticks, and one late tick no longer moves the share by a tenth
# of a point.
tick_run() {
    measure "$work/ticks-program-$rep" --cpu-from $busy_from --cpu-for $busy_for -- \
        "$harness" --mixed-back-to-back --settle-ms $settle_ms
}

# Busy and total jiffies of all cores: how much else ran beside the bench.
cpu_jiffies() { awk '/^cpu / {t = 0; for (i = 2; i <= NF; i++) t += $i; print t - $5 - $6, t}' /proc/stat; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read -r busy_before total_before < <(cpu_jiffies)
started=$SECONDS
estimate=$(awk -v r=$reps -v a=$idle_from -v b=$idle_for -v c=$busy_from -v d=$busy_for \
    -v f=$floor_for -v s=$starts 'BEGIN {printf "%d", r * (2 * (a + b + s * 0.3) + 4 * (c + d) + f) + 2}')
echo "bench: $reps rounds on display $DISPLAY, about $estimate s" >&2

# Fonts, plugins and libraries into the page cache before anything is counted.
measure "$work/warmup-program" --map-timeout 30 -- "$program"
measure "$work/warmup-bare" --map-timeout 30 -- "$bare" --idle

for ((rep = 1; rep <= reps; rep++)); do
    # Alternate which one goes first, so neither always follows the other.
    if ((rep % 2)); then
        idle_run program "$program"
        idle_run bare "$bare" --idle
        busy_run program "$harness"
        busy_run bare "$bare"
        busy_run floor "$bare" --paint
        tick_run
    else
        idle_run bare "$bare" --idle
        idle_run program "$program"
        tick_run
        busy_run floor "$bare" --paint
        busy_run bare "$bare"
        busy_run program "$harness"
    fi
    for ((start = 1; start <= starts; start++)); do
        if (((rep + start) % 2)); then
            start_run program $start "$program"
            start_run bare $start "$bare" --idle
        else
            start_run bare $start "$bare" --idle
            start_run program $start "$program"
        fi
    done
    # The same 5 ms wait with nothing else: what the machine itself allows just now.
    "$floor" "$floor_for" >"$work/floor-$rep" 2>>"$work/programs.log" || fail "wake_floor failed"
    echo "bench: round $rep of $reps done" >&2
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
read -r busy_after total_after < <(cpu_jiffies)
machine_busy=$(awk -v b=$((busy_after - busy_before)) -v t=$((total_after - total_before)) \
    'BEGIN {printf "%.0f", t ? 100 * b / t : 0}')

# The runs' files matching PATTERN, in name order.
files() { find "$work" -maxdepth 1 -name "$1" | sort; }
# Every KEY=VALUE of the files matching PATTERN, one value a line.
values() { # KEY PATTERN
    files "$2" | xargs cat | tr ' ' '\n' | sed -n "s/^$1=//p"
}
# The values of two keys of each file matching PATTERN, one file a line.
pairs() { # KEY1 KEY2 PATTERN
    local file
    files "$3" | while read -r file; do
        tr ' ' '\n' <"$file" | awk -F= -v a="$1" -v b="$2" \
            '$1 == a {x = $2} $1 == b {y = $2} END {print x + 0, y + 0}'
    done
}
median() { sort -g | awk '{v[NR] = $1} END {if (!NR) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
spread() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {if (NR) printf "%g-%g", lo, hi}'; }
# Whole CPU time over the whole interval of all runs, as % of one core.
pooled_cpu() { # PATTERN
    pairs cpu_stat_ticks cpu_seconds "$1" |
        awk -v hz="$(getconf CLK_TCK)" '{t += $1; s += $2} END {print s ? 100 * t / hz / s : "nan"}'
}
late_pct() { # PATTERN
    pairs late_5ms ticks_5ms "$1" | awk '{l += $1; n += $2} END {print n ? 100 * l / n : "nan"}'
}
per_run_late() { # PATTERN
    pairs late_5ms ticks_5ms "$1" | awk '{printf "%.2f\n", $2 ? 100 * $1 / $2 : 0}'
}
total() { values "$1" "$2" | awk '{s += $1} END {print s + 0}'; }

row() { # LABEL PROGRAM BARE PROGRAM-SPREAD BARE-SPREAD
    awk -v label="$1" -v p="$2" -v b="$3" -v ps="$4" -v bs="$5" 'BEGIN {
        ratio = (b + 0 != 0) ? sprintf("%.2f", p / b) : "n/a"
        printf "%-36s %10.2f %10.2f %7s   %-19s %s\n", label, p, b, ratio, ps, bs
    }'
}
kb_to_mb() { awk '{printf "%.3f\n", $1 / 1024}'; }

echo
echo "randgen bench: $(if ((quick)); then echo quick; else echo full; fi)$(((accessibility)) && echo ", accessibility bus"), $reps rounds, $build_type, Xvfb $DISPLAY, $((SECONDS - started)) s"
echo "load average before: $load_before   after: $load_after   ($(nproc) cores)"
echo "all cores busy during the runs: ${machine_busy}% (the bench itself takes a few %; more means other work)"
echo "CPU windows: idle ${idle_for} s from ${idle_from} s, busy ${busy_for} s from ${busy_from} s after exec"
echo
printf "%-36s %10s %10s %7s   %-19s %s\n" figure program bare ratio "program min-max" "bare min-max"
# Every start of NAME's idle and start-up runs.
startups() { values startup_ms "idle-$1-*" && values startup_ms "start-$1-*"; }
row "start-up to window mapped, ms" \
    "$(startups program | median)" "$(startups bare | median)" \
    "$(startups program | spread)" "$(startups bare | spread)"
row "private dirty at ${memory_at} s, MB" \
    "$(values private_dirty_kb 'idle-program-*' | kb_to_mb | median)" \
    "$(values private_dirty_kb 'idle-bare-*' | kb_to_mb | median)" \
    "$(values private_dirty_kb 'idle-program-*' | kb_to_mb | spread)" \
    "$(values private_dirty_kb 'idle-bare-*' | kb_to_mb | spread)"
row "idle CPU, % of one core" \
    "$(pooled_cpu 'idle-program-*')" "$(pooled_cpu 'idle-bare-*')" \
    "$(values cpu_stat_pct 'idle-program-*' | spread)" "$(values cpu_stat_pct 'idle-bare-*' | spread)"
row "busy CPU, % of one core" \
    "$(pooled_cpu 'busy-program-*')" "$(pooled_cpu 'busy-bare-*')" \
    "$(values cpu_stat_pct 'busy-program-*' | spread)" "$(values cpu_stat_pct 'busy-bare-*' | spread)"
row "5 ms ticks later than 6 ms, %" \
    "$(late_pct 'ticks-program-*')" "$(late_pct 'busy-bare-*')" \
    "$(per_run_late 'ticks-program-*' | spread)" "$(per_run_late 'busy-bare-*' | spread)"
echo
echo "Start-up: the median of $((reps * (starts + 1))) starts each; memory: medians. CPU (utime+stime from /proc/PID/stat, $(getconf CLK_TCK) ticks/s)"
echo "and late ticks: all runs pooled; the program's late ticks from its tick runs (the mixed panel back to back)."
echo "Same CPU from the threads' schedstat, to the nanosecond:"
row "  idle CPU (ns clock), %" \
    "$(values cpu_exact_pct 'idle-program-*' | median)" "$(values cpu_exact_pct 'idle-bare-*' | median)" \
    "$(values cpu_exact_pct 'idle-program-*' | spread)" "$(values cpu_exact_pct 'idle-bare-*' | spread)"
row "  busy CPU (ns clock), %" \
    "$(values cpu_exact_pct 'busy-program-*' | median)" "$(values cpu_exact_pct 'busy-bare-*' | median)" \
    "$(values cpu_exact_pct 'busy-program-*' | spread)" "$(values cpu_exact_pct 'busy-bare-*' | spread)"
# The bare window with the flicker panels' cells painted, each change a copied picture: what
# showing the flicker costs Qt's widgets at the least.
row "  busy CPU, painting floor, %" \
    "$(values cpu_exact_pct 'busy-floor-*' | median)" "$(values cpu_exact_pct 'busy-bare-*' | median)" \
    "$(values cpu_exact_pct 'busy-floor-*' | spread)" "$(values cpu_exact_pct 'busy-bare-*' | spread)"
echo "  program / painting floor, busy CPU (ns clock): $(awk -v p="$(values cpu_exact_pct 'busy-program-*' | median)" \
    -v f="$(values cpu_exact_pct 'busy-floor-*' | median)" 'BEGIN {print (f + 0 != 0) ? sprintf("%.2f", p / f) : "n/a"}')"
# Binomial standard error of the pooled late share, in percentage points.
late_error() { # PATTERN
    pairs late_5ms ticks_5ms "$1" |
        awk '{l += $1; n += $2} END {p = n ? l / n : 0; printf "%.1f", n ? 100 * sqrt(p * (1 - p) / n) : 0}'
}
echo "5 ms ticks counted: program $(total ticks_5ms 'ticks-program-*') (late share ±$(late_error 'ticks-program-*')" \
    "points), bare $(total ticks_5ms 'busy-bare-*') (±$(late_error 'busy-bare-*'));" \
    "longest gap: program $(values longest_gap_ms 'ticks-program-*' | sort -g | tail -n 1) ms," \
    "bare $(values longest_gap_ms 'busy-bare-*' | sort -g | tail -n 1) ms"
echo "  in the busy runs, with the mixed panel waiting out its filing second: program" \
    "$(total late_5ms 'busy-program-*') late of $(total ticks_5ms 'busy-program-*')" \
    "($(late_pct 'busy-program-*' | awk '{printf "%.2f", $1}') %)"
# How often chance alone gives the program as many late ticks, were it as punctual as the
# bare window (Poisson, at the bare window's pooled share).
late_k=$(total late_5ms 'ticks-program-*') late_n=$(total ticks_5ms 'ticks-program-*')
if ((late_k > 0)); then
    awk -v k="$late_k" -v n="$late_n" -v p="$(late_pct 'busy-bare-*')" 'BEGIN {
        m = n * p / 100; term = exp(-m); below = 0
        for (i = 0; i < k; i++) { below += term; term *= m / (i + 1) }
        printf "  late ticks by chance: at the bare window'"'"'s share, %d ticks would have %.1f late;", n, m
        printf " %d or more come %.0f %% of the time\n", k, 100 * (1 - below)
    }'
fi
echo "Machine floor, a plain poll(5 ms) loop without Qt, $(total ticks_5ms 'floor-*') wakes:" \
    "$(late_pct 'floor-*' | awk '{printf "%.2f", $1}') % later than 6 ms (spread $(per_run_late 'floor-*' | spread))"
echo "Panel runs filed during the busy runs: digits $(total runs_digits 'busy-program-*')," \
    "symbols $(total runs_symbols 'busy-program-*'), mixed $(total runs_mixed 'busy-program-*')," \
    "binary $(total runs_binary 'busy-program-*')"
