# A home, a settings store and a library of their own under <work>, holding a
# copy of the sample albums, with the first start already behind. Sourced by
# the scripts that drive the editor on a virtual screen.
#   sample_home <work folder> <build folder>
sample_home() {
    local work=$1 build=$2
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run TESMO_CONFIG_DIR=$work/config
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    mkdir -p "$HOME" "$TESMO_CONFIG_DIR" "$work/Alben"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    cp -r "$build/bin/Samples/." "$work/Alben/"
    cat >"$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg" <<REG
[Software\\Tesmo\\Korvi\\Main]
"LibraryPath"=sz:"$work/Alben"
"FirstStart2"=dword:0
"WelcomePage"=dword:0
REG
}
