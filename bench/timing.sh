# SPDX-License-Identifier: MIT
# What the benchmarks that time whole runs share (sourced by bench/run.sh and
# bench/dialects.sh, not run): the tools they need, a run timed from a settled disk, dd
# writing the same card file durably as the reference, and "median (min-max)" of a list.

# Installs the Debian package $1 (through sudo when not root) where the command $2 is missing.
need_tool() {
    local package=$1 command=$2
    command -v "$command" >/dev/null && return
    echo "Installing $command (package '$package')..."
    if [[ $(id -u) -eq 0 ]]; then
        apt-get install -y "$package"
    else
        sudo apt-get install -y "$package"
    fi
}

now() { date +%s.%N; }

# Runs a command (the words after $1) with nothing around it, from no file $1 and nothing left
# for the disk to write back; sets run_s, its wall time in seconds, and returns its status.
# Both vyxconv and dd run so: /usr/bin/time adds 2-5 ms to a run here, a tenth of a 10 MB case.
run_settled() {
    local out=$1 t0 t1 rc=0
    shift
    rm -f "$out"
    sync
    t0=$(now)
    "$@" || rc=$?
    t1=$(now)
    run_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    return $rc
}

# dd writing the card file $1 durably to $2 (the cost of writing that card file at all); sets
# run_s. Its input is read into the page cache first, untimed, as vyxconv's word list is.
run_dd() {
    local vyx=$1 copy=$2
    cat "$vyx" >/dev/null
    run_settled "$copy" dd if="$vyx" of="$copy" bs=1M conv=fsync status=none
}

# "median min max" of the numbers in standard input (blank-separated).
stats() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END {
    printf "%.3f %.3f %.3f\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
