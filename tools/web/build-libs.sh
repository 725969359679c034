#!/usr/bin/env bash
# Builds the C/C++ libraries for WebAssembly from Debian's source packages (fetched by
# fetch-sources.sh) and lays out the header-only ones from their Debian packages, all under
# OUT_DIR/prefix. Each library is built once: a stamp names the source version it came from,
# so a second run rebuilds nothing. Usage: build-libs.sh OUT_DIR JOBS
set -euo pipefail
out=$(cd "$1" && pwd)
jobs=${2:-2}
src=$out/src
prefix=$out/prefix
build=$out/build
mkdir -p "$prefix/include" "$prefix/lib" "$build"

stamp() { echo "$prefix/.$1.$(cat "$src/$2.done" | tr '=:+~/' '_____')"; }
built() { [ -f "$(stamp "$1" "$2")" ]; }
mark() { rm -f "$prefix/.$1".*; touch "$(stamp "$1" "$2")"; echo "web: built $1"; }
cmake_lib() {  # name source-dir extra-args...
  local name=$1 dir=$2; shift 2
  emcmake cmake -S "$dir" -B "$build/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build/$name.log" 2>&1 ||
    { cat "$build/$name.log"; exit 1; }
}

if ! built sdl2 libsdl2; then
  cmake_lib sdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --build "$build/sdl2" -j"$jobs" >>"$build/sdl2.log" 2>&1 || { tail -40 "$build/sdl2.log"; exit 1; }
  cmake --install "$build/sdl2" >>"$build/sdl2.log" 2>&1
  mark sdl2 libsdl2
fi

if ! built bullet bullet; then
  cmake_lib bullet "$src/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GLUT=OFF -DINSTALL_LIBS=ON
  cmake --build "$build/bullet" -j"$jobs" --target BulletDynamics BulletCollision LinearMath \
    >>"$build/bullet.log" 2>&1 || { tail -40 "$build/bullet.log"; exit 1; }
  mkdir -p "$prefix/include/bullet"
  (cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$build/bullet/src" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  mark bullet bullet
fi

if ! built recast recastnavigation; then
  cmake_lib recast "$src/recastnavigation" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build "$build/recast" -j"$jobs" >>"$build/recast.log" 2>&1 || { tail -40 "$build/recast.log"; exit 1; }
  mkdir -p "$prefix/include/recastnavigation"
  for d in Recast Detour DetourCrowd DetourTileCache DebugUtils; do
    cp "$src/recastnavigation/$d/Include/"*.h "$prefix/include/recastnavigation/"
  done
  find "$build/recast" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  mark recast recastnavigation
fi

if ! built imgui imgui; then
  mkdir -p "$build/imgui" "$prefix/include/imgui/backends"
  s=$src/imgui
  # The GUI draws through GLES 3 (WebGL2); the backend would pick ES 2 for the browser.
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_opengl3; do
    em++ -O2 -DIMGUI_IMPL_OPENGL_ES3 -I"$s" -c "$s/$f.cpp" -o "$build/imgui/$(basename $f).o" &
  done
  wait
  emar rcs "$prefix/lib/libimgui.a" "$build/imgui/"*.o
  cp "$s"/*.h "$prefix/include/imgui/"
  cp "$s"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
  mark imgui imgui
fi

if ! built sqlite3 sqlite3; then
  # The source package is the full tree; its amalgamation is made by the native build (tclsh).
  mkdir -p "$build/sqlite3-native"
  (cd "$build/sqlite3-native" && "$src/sqlite3/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -30 "$build/sqlite3-native/"*.log; exit 1; }
  # One thread, no extensions, and no WAL: the browser's file system has no shared memory for
  # its index (the store falls back to a rollback journal).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c "$build/sqlite3-native/sqlite3.c" \
    -o "$build/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3-native/sqlite3.h" "$build/sqlite3-native/sqlite3ext.h" "$prefix/include/"
  mark sqlite3 sqlite3
fi

# Header-only libraries straight from their Debian packages (the system include folder itself
# is never put on the web compiler's path: its C library headers are not emscripten's).
hdr=$prefix/include-headeronly
mkdir -p "$hdr"
for d in glm nlohmann spdlog fmt stb CLI; do
  [ -e "/usr/include/$d" ] || { echo "web: /usr/include/$d missing (its -dev package)"; exit 1; }
  ln -sfn "/usr/include/$d" "$hdr/$d"
done
