# Sourced by the probes: sets bin to the game binary, KICKABOUT or build/kickabout, building
# the release build first when it is missing.
bin=${KICKABOUT:-build/kickabout}
if [ ! -x "$bin" ]; then
  scripts/deps.sh
  [ -f build/build.ninja ] || cmake --preset release >/dev/null
  cmake --build build --target kickabout >/dev/null
fi
