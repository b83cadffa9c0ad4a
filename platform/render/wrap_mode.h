#pragma once
// How a timed sequence (an animation clip, a path of nodes) carries on past its end. The numbers
// are the ones stored in data files.
namespace eng {

enum class WrapMode {
    Default = 0,  // whatever the clip says
    Once = 1,     // stop at the end and go back to the start
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,  // hold the last frame and keep counting as playing
};

}  // namespace eng
