# Sourced by the scripts that start the window on a package under a private X server.

# Makes WORK/program holding the executable under its own name (which names its options
# file), its icons, and options that name PACKAGE as the default; and WORK/runtime.
make_program_folder() {
    local executable=$1 build=$2 package=$3 work=$4
    mkdir "$work/program" "$work/runtime"
    chmod 700 "$work/runtime"
    cp "$executable" "$work/program/tavlo"
    cp -r "$build/src/ico" "$work/program/"
    printf '[SYSTEM]\r\nsPathOfOpenDataBase=%s\r\nIMPORT_MODE=0\r\n' "$package" \
        > "$work/program/tavlo.INI"
}

# Starts Xvfb on a display the server picks, exports DISPLAY and sets xvfb to its process.
start_xvfb() {
    local file=$1/display
    exec 3> "$file"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 2> /dev/null &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$file" ] && break
        sleep 0.05
    done
    export DISPLAY=:$(cat "$file")
}
