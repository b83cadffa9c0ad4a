#pragma once
// The headless host's input script: timed lines of input and device events.
//
//   # comment
//   @120 tap 270 480            at frame 120 (frames count from 1)
//   2.5s swipe left             at 2.5 s of game time
//   @10 key press Escape        down now, up on the next frame (also: key down NAME, key up NAME)
//   @10 touch began 0 100 200   raw touch: began|moved|stationary|ended|canceled FINGER X Y
//   @10 mouse down 0 100 200    mouse down|up BUTTON X Y, mouse move X Y, wheel DELTA
//   @10 text hello
//   @30 focus lost              focus lost|gained
//   @40 clock advance 3600      move the UTC and local clocks by seconds
//   @40 clock set 27/12/2026 09:00:00   set the UTC clock
//   @50 quit
//
// Later parts of the game register further commands (pressing a UI path, scripting services).
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct ScriptLine {
    int lineNumber = 0;
    long long frame = -1;  // >= 1 when timed by frame
    double seconds = -1;   // >= 0 when timed by game time
    std::string command;
    std::vector<std::string> args;
    std::string text;      // the line as written
    bool done = false;
};

// A command checks its arguments when the script is read (execute = false) and acts when its
// time comes (execute = true). It returns an error message, or an empty text when all is well.
using ScriptCommand = std::function<std::string(const std::vector<std::string>& args, bool execute)>;

class HostScript {
public:
    static void RegisterCommand(const std::string& name, ScriptCommand cmd);
    static bool HasCommand(const std::string& name);

    // Reads a whole script; on the first bad line returns false with "line N: reason (text)".
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& file, std::string& error);

    // Runs every line due before the frame numbered `frame` (1-based) that starts at `gameTime`.
    void RunDue(long long frame, double gameTime);
    // Commands that fail when they run (a press that reaches nothing) are script errors: each
    // is logged as "script line N: reason (text)" and kept here.
    const std::vector<std::string>& RunErrors() const { return runErrors_; }
    bool Finished() const {
        return std::all_of(lines_.begin(), lines_.end(), [](const ScriptLine& l) { return l.done; });
    }
    const std::vector<ScriptLine>& Lines() const { return lines_; }

    // Screen size used for default positions (centre of the screen for swipes).
    static void SetScreenSize(float w, float h);

private:
    std::vector<ScriptLine> lines_;
    std::vector<std::string> runErrors_;
};

// A finger swipe from `start` in direction `dir` (unit axes), spread over the next frames the way
// a finger moves; the window host uses it for the arrow keys.
void QueueSwipe(float dirX, float dirY, float startX, float startY);
// Runs the later steps of queued swipes; called once per frame (RunDue does it too).
void RunDeferredInput();

// Splits a line into words; double quotes group words ("27/12/2026 09:00:00").
std::vector<std::string> SplitScriptWords(const std::string& line, std::string& error);

}  // namespace eng
