#pragma once
// The daily word's tab of the missions screen: today's word with the letters still to find
// faded, one tab per day of the five-day streak with its prize, the prize to win today (or,
// once today's word is done, tomorrow), and the time left until the next word at UTC midnight.
// Which days are done is kept per tab in the player's data, so it survives a restart.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/time/datetime.h"

namespace eng {
class GameObject;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class DailyTaskPanel : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.DailyTaskPanel")

    // One day tab. A plain record: its string form is its qualified class name, which the stored
    // done marks are keyed by ("Vantrel.GameEngine.DailyTaskPanel+Day: Day Complete 0").
    class Day {
    public:
        static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.DailyTaskPanel+Day";
        // Finds the tab's images (its own first) and its labels "DayText" and "PrizeText".
        Day(int id, eng::GameObject* day);

        bool Today = false;
        int id = 0;
        eng::GameObject* _day = nullptr;
        std::vector<eng::Image*> _images;
        eng::Label* _dayText = nullptr;
        eng::Label* _prizeText = nullptr;

        bool Completed() const;
        void SetCompleted(bool value);
        std::string prize() const;
        void SetDaytext(const std::string& text);
        void GreyOut(bool greyOut);
        bool GreyedOut() const { return m_Greyed; }
        static std::string CompletedKey(int id);

    private:
        bool m_Greyed = false;
    };

    // ---- set in the scene
    eng::Ref<eng::GameObject> days;
    eng::Ref<eng::GameObject> rewards;
    eng::Ref<eng::Label> timeRemainingLabel;
    eng::Ref<eng::Label> dailyWord;
    eng::Ref<eng::Label> rewardTitleText;
    eng::Ref<eng::Label> prizeText;
    eng::Ref<eng::GameObject> lettersHold;
    eng::Ref<eng::GameObject> tommorow;
    eng::Ref<eng::GameObject> rewardHold;

    int daysIntoStreak = 0;
    std::vector<Day> _dayList;
    int _oldDay = 0;
    int _previousSecond = -1;
    bool _daysInitialised = false;

    void InitialiseDays();
    void UpdateLetters();
    void ConstructWord();
    void UpdateTabs();
    void SetDay(int today);
    void SetTodayComplete();
    void ResetDays();
    void OnUpdate();
    // What the missions screen does each time it shows the tab.
    void Refresh();

    // The word as shown: in capitals, the letters not yet found inside the faded colour.
    static std::string WordMarkup(const std::string& word, int collected);
    // The time to the next UTC midnight as HH:MM:SS.
    static std::string Countdown(eng::DateTime utcNow);
    static void CountdownText(eng::DateTime utcNow, char (&out)[16]);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    unsigned long long m_UpdateToken = 0;
    bool m_Joined = false;
};

}  // namespace Vantrel::GameEngine
