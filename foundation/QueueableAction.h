#pragma once
// A queued input: the runner keeps jump presses a moment so one made just before landing counts.
namespace Vantrel::GameEngine {

enum class QueueableActionType { JUMP = 0 };

struct QueueableAction {
    QueueableActionType Type = QueueableActionType::JUMP;
    float TimeOfArrival = 0;  // game time in seconds
};

}  // namespace Vantrel::GameEngine
