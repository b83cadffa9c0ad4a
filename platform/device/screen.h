#pragma once
// The size of the screen in pixels, as the host reports it (the window, or --size headless).
namespace eng {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace eng
