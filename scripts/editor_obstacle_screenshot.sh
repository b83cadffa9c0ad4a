#!/bin/bash
# A picture of the level editor with an obstacle being edited: its inspector, its path line, its
# ghost at the path's end, its bounds and the tile grid. A headless editor run fills a fresh local
# level store through the scripted GUI; a windowed run under a virtual display downloads it, and
# xdotool clicks through the explorer and the hierarchy (positions for a 1280x900 window).
# Usage: scripts/editor_obstacle_screenshot.sh OUT.png   (needs build/bin, xvfb-run and xdotool)
set -euo pipefail
out=$(realpath -m "${1:-editor_obstacle.png}")
bin=$(cd "$(dirname "$0")/.." && pwd)/build/bin
work=$(mktemp -d)
export LEVELSTORE_TOKEN
LEVELSTORE_TOKEN=$(head -c 24 /dev/urandom | base64 | tr '+/' '-_')
"$bin/levelstore" --port 0 --db "$work/levels.db" > "$work/store.log" 2>&1 &
store=$!
trap 'kill $store 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q listening "$work/store.log" && break; sleep 0.1; done
port=$(grep -o '127.0.0.1:[0-9]*' "$work/store.log" | cut -d: -f2)
export LEVELSTORE_URL="http://127.0.0.1:$port/lv/api?token=$LEVELSTORE_TOKEN"

cat > "$work/seed.txt" <<'SEED'
@20 gui press "Toolbox/New Seg."
@22 gui press "Create Segment/Create"
@40 gui press "Create New Tile"
@42 gui press "Create Tile/Create"
@62 gui mousedown "Hierarchy/HierarchyScroll/s0/0/New Tile 0" 0
@64 gui press "+ Obstacle"
@66 gui press "+ Powerup"
@70 gui press Hierarchy/HierarchyScroll/s0/0/+
@72 gui mousedown "Hierarchy/HierarchyScroll/s0/0/k1/Obstacle: BARRICADE" 0
@74 gui type EndPosition/Z 10
@75 gui key Return
@80 gui type StartPosition/X 1.5
@81 gui key Return
@84 gui type EndPosition/X 1.5
@85 gui key Return
@90 gui press "Add Coin Set"
@100 gui press Toolbox/Save
SEED
"$bin/lanerunner" --headless --start-scene editor --data "$work/seed" --frames 400 --script "$work/seed.txt" > "$work/seed.log"

cat > "$work/click.sh" <<CLICK
#!/bin/bash
"$bin/lanerunner" --start-scene editor --size 1280x900 --data "$work/window" --frames 720 --screenshot "$out" > "$work/window.log" 2>&1 &
run=\$!
# Segments, the segment's row, Add To Workspace, close the explorer, open the segment and the tile
# (the hierarchy is at the right), the obstacle's row, and open the obstacle
for step in "3 40 233" "0.7 210 583" "0.7 150 852" "0.7 366 515" "0.7 1073 57" "0.7 1093 82" "0.7 1200 130" "0.7 1113 126"; do
  set -- \$step
  sleep \$1; xdotool mousemove \$2 \$3; sleep 0.1; xdotool click 1
done
wait \$run
CLICK
chmod +x "$work/click.sh"
xvfb-run -a -s '-screen 0 1280x900x24' "$work/click.sh"
echo "$out"
