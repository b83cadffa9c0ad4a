/*
 * Draws the daily word tab from two sources: DailyTaskManager supplies the word, the letters found
 * and the streak position, and the preferences store holds a done mark for each day tab.
 * InitialiseDays builds the tabs once from the scene and must run before UpdateTabs, because
 * SetDay walks _dayList and has nothing to draw in an empty one. Separately, a listener joined in
 * Start redraws the countdown to UTC midnight when the second changes.
 */
#include "progression/DailyTaskPanel.h"

#include <cctype>
#include <cstdio>

#include "menus/MenuManager.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/DailyTaskManager.h"

namespace Vantrel::GameEngine {

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (eng::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

// ---------------------------------------------------------------- Day

DailyTaskPanel::Day::Day(int id, eng::GameObject* day) : id(id), _day(day) {
    if (day) {
        _images = day->GetComponentsInChildren<eng::Image>(true);
        if (eng::Transform* t = day->transform().Find("DayText")) _dayText = t->gameObject()->GetComponent<eng::Label>();
        if (eng::Transform* t = day->transform().Find("PrizeText"))
            _prizeText = t->gameObject()->GetComponent<eng::Label>();
    }
    if (_images.empty() || !_dayText || !_prizeText)
        eng::Log::ErrorF("{0}: Issue in acquiring daily task, day images and texts.", std::string(kQualifiedName));
}

// The key holds the tab's index, so marks follow position: reordering the children of days would
// hand one tab's mark to another.
std::string DailyTaskPanel::Day::CompletedKey(int id) { return eng::Format("{0}: Day Complete {1}", std::string(kQualifiedName), id); }

bool DailyTaskPanel::Day::Completed() const { return eng::Prefs::GetInt(CompletedKey(id), 0) == 1; }
void DailyTaskPanel::Day::SetCompleted(bool value) { eng::Prefs::SetInt(CompletedKey(id), value ? 1 : 0); }
std::string DailyTaskPanel::Day::prize() const { return _prizeText ? _prizeText->text : std::string(); }

void DailyTaskPanel::Day::SetDaytext(const std::string& text) {
    if (_dayText) _dayText->text = text;
}

void DailyTaskPanel::Day::GreyOut(bool greyOut) {
    m_Greyed = greyOut;
    const float v = greyOut ? 0.7f : 1.0f;
    // The first image's alpha is applied to every image and both labels, so the whole tab shares
    // one opacity; without images it is opaque.
    const float a = _images.empty() ? 1.0f : _images.front()->color.a;
    const eng::Color c{v, v, v, a};
    for (eng::Image* i : _images) i->color = c;
    if (_dayText) _dayText->color = c;
    if (_prizeText) _prizeText->color = c;
}

// ---------------------------------------------------------------- panel

void DailyTaskPanel::Start() {
    m_UpdateToken = MenuManager::onUpdate.AddListener([this] { OnUpdate(); });
    m_Joined = true;
}

void DailyTaskPanel::OnDestroy() {
    // The token is valid only once Start has run. A listener left behind would call into a
    // destroyed panel through its captured this.
    if (m_Joined) MenuManager::onUpdate.RemoveListener(m_UpdateToken);
}

void DailyTaskPanel::OnApplicationPause(bool) { UpdateTabs(); }

void DailyTaskPanel::Refresh() {
    InitialiseDays();
    UpdateLetters();
    UpdateTabs();
}

void DailyTaskPanel::InitialiseDays() {
    // Several callers run this before touching the tabs, and the flag stops them being appended
    // twice. It is set even when days is unset, so the list then stays empty on later calls too.
    if (_daysInitialised) return;
    if (eng::GameObject* d = days.Get())
        for (int i = 0; i < d->transform().ChildCount(); ++i) _dayList.emplace_back(i, d->transform().GetChild(i)->gameObject());
    _daysInitialised = true;
}

std::string DailyTaskPanel::WordMarkup(const std::string& word, int collected) {
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Clamped to the word's length: for "cat", 2 gives CA plain with T faded, 9 fades nothing and
    // -1 fades all three. Past the end, substr would throw.
    const size_t n = std::min(upper.size(), static_cast<size_t>(std::max(0, collected)));
    return upper.substr(0, n) + "<color=#A021A1A1>" + upper.substr(n) + "</color>";
}

std::string DailyTaskPanel::Countdown(eng::DateTime utcNow) {
    char buf[16];
    CountdownText(utcNow, buf);
    return buf;
}

void DailyTaskPanel::CountdownText(eng::DateTime utcNow, char (&out)[16]) {
    // Exactly at midnight Date() equals the time itself, so a whole day is left; the Days() * 24
    // term turns that into 24:00:00 instead of 00:00:00.
    const eng::TimeSpan left = utcNow.Date().AddDays(1) - utcNow;
    // written during runs too, so into a fixed buffer: eight characters fit the label's own room
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", left.Hours() + left.Days() * 24, left.Minutes(), left.Seconds());
}

void DailyTaskPanel::UpdateLetters() {
    const bool collecting = DailyTaskManager::SpawningLetters;
    if (eng::Label* l = dailyWord.Get()) l->gameObject()->SetActive(collecting);
    SetActive(lettersHold, collecting);
    SetActive(tommorow, !collecting);
    if (collecting) ConstructWord();
}

void DailyTaskPanel::ConstructWord() {
    DailyTaskManager* m = DailyTaskManager::Manager.Get();
    eng::Label* l = dailyWord.Get();
    if (!m || !l) return;
    l->text = WordMarkup(m->GetCurrentWord(), m->GetNumLettersCollected());
}

void DailyTaskPanel::UpdateTabs() {
    // SetDay only switches the pictures of today and the next prize, so one left on from an
    // earlier day has to be hidden here first.
    if (eng::GameObject* r = rewards.Get())
        for (eng::Transform* c : r->transform().Children()) c->gameObject()->SetActive(false);
    DailyTaskManager* m = DailyTaskManager::Manager.Get();
    daysIntoStreak = m ? m->DaysSinceStarting : 0;
    if (eng::Label* p = prizeText.Get()) p->gameObject()->SetActive(true);
    SetActive(rewardHold, true);
    SetDay(daysIntoStreak);
}

void DailyTaskPanel::SetDay(int today) {
    auto showPicture = [this](int i, bool show) {
        eng::GameObject* r = rewards.Get();
        if (r && i >= 0 && i < r->transform().ChildCount()) r->transform().GetChild(i)->gameObject()->SetActive(show);
    };
    const int count = static_cast<int>(_dayList.size());
    for (int i = 0; i < count; ++i) {
        Day& day = _dayList[static_cast<size_t>(i)];
        const bool c = day.Completed();
        day.GreyOut(false);
        day.Today = day.id == today;
        day.SetDaytext(eng::Format("Day {0}", i + 1));
        if (day.id == today) {
            day.SetDaytext("Today");
            if (eng::Label* t = rewardTitleText.Get()) t->text = "Win:";
            if (eng::Label* p = prizeText.Get()) p->text = day.prize();
            showPicture(i, !c);
            if (c) {
                day.GreyOut(true);
                // Today is done, so the heading moves on to the next tab's prize, wrapping after
                // the last: with five tabs, index 4 leads to 0. It overwrites the texts set just
                // above.
                const int n = i + 1 >= count ? 0 : i + 1;
                if (eng::Label* p = prizeText.Get()) p->text = _dayList[static_cast<size_t>(n)].prize();
                if (eng::Label* t = rewardTitleText.Get()) t->text = "Come back and win:";
                showPicture(n, true);
            }
        } else if (c) {
            day.GreyOut(true);
        }
    }
}

// Marks the lowest tab not yet done, without consulting daysIntoStreak. When all are done no mark
// changes, but the manager still receives the claim date.
void DailyTaskPanel::SetTodayComplete() {
    InitialiseDays();
    for (Day& d : _dayList)
        if (!d.Completed()) {
            d.SetCompleted(true);
            break;
        }
    if (DailyTaskManager* m = DailyTaskManager::Manager.Get()) m->SetLastDateClaimed(eng::Clock::Current().UtcNow());
}

void DailyTaskPanel::ResetDays() {
    InitialiseDays();
    for (Day& d : _dayList) d.SetCompleted(false);
    if (DailyTaskManager* m = DailyTaskManager::Manager.Get())
        m->SetLastDateClaimed(eng::Clock::Current().UtcNow().AddDays(-1));
}

void DailyTaskPanel::OnUpdate() {
    const eng::DateTime now = eng::Clock::Current().UtcNow();
    const int second = (now.Date().AddDays(1) - now).Seconds();
    // Only a change of second rewrites the label. Seconds run from 0 to 59, so the initial -1 in
    // _previousSecond makes the first call draw.
    if (second == _previousSecond) return;
    _previousSecond = second;
    if (eng::Label* l = timeRemainingLabel.Get()) {
        char buf[16];
        CountdownText(now, buf);
        l->text.assign(buf);
    }
}

}  // namespace Vantrel::GameEngine
