#pragma once
#include <cstdint>
#include <vector>

#include "profile/ScoreHandler.h"
#include "frontend/TextForm.h"

// "HISCORE": the ten best scores and the ten best running totals of one level.
class CHiscoreForm : public CTextForm {
public:
    explicit CHiscoreForm(CMenuMain& owner);
    void Draw() override;
    void HandleInput() override;

    void SetLevel(std::int32_t n);
    // No clamping: a step that would leave 1 .. MaxLevels does nothing.
    void LevelUp(std::int32_t step);
    void LevelDown(std::int32_t step);

    std::int32_t Level = 1;
    // The score handler's lists, valid until its next call of the same kind.
    const std::vector<CScoreListElement>* TopScoreList = nullptr;
    const std::vector<CScoreListElement>* TopTotalList = nullptr;
};

// "SCORE SHEET": the current player's score of every level beside the best, 20 levels a page.
class CScoreSheet : public CTextForm {
public:
    static constexpr std::int32_t LevelsPerPage = 20;
    static constexpr std::int32_t PageCount = MaxLevels / LevelsPerPage;

    explicit CScoreSheet(CMenuMain& owner);
    void Draw() override;
    void HandleInput() override;

    std::int32_t Page = 1;
};
