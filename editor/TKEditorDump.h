#pragma once
// The editor's section of the headless dump ("editor"): the grid step, the test speed, the
// selection and the labels the GUI drew in its last pass. Written only while an editor runs.
#include <nlohmann/json.hpp>

void RegisterEditorDump();
nlohmann::ordered_json DumpEditor();
