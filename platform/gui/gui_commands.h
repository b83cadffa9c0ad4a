#pragma once
// Headless-script commands that drive the scripted GUI (see scripted_gui.h for how a target
// names a control). Each input acts on the next GUI pass; one that reaches no control of that
// pass is logged as an error.
//
//   @5 gui press "Play! "             press a button
//   @5 gui type Name "Tile 7"         type into a text field (by id or name)
//   @5 gui pick Types 2               pick an entry of a selection list
//   @5 gui toggle Snap on             set a toggle: on|off
//   @5 gui mousedown Header 0         mouse button 0..2 goes down over a control
//   @5 gui mouse 100 200              mouse position, GUI pixels from the top left
//   @5 gui click 0                    mouse button 0..2 goes down this pass (no target)
//   @5 gui release                    a mouse button is released this pass
//   @5 gui key Return                 Return|KeypadEnter pressed this pass
//   @5 gui drag 3 10 20 300 200       move window 3 to x y width height
//   @5 gui scroll Tiles 0 120         set a scroll view's offset
//   @5 gui bar Speed 0.5              move a horizontal scrollbar
//   @5 gui focus NAME / gui blur      keyboard focus to the named control / nowhere
namespace eng::gui {

// Registers the "gui" command, acting on the current GUI when it is a ScriptedGui; safe to call
// more than once.
void RegisterGuiCommands();

}  // namespace eng::gui
