#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildSwitches.h"
#include "platform/FileLock.h"
#include "profile/ScoreHistory.h"

// One row of a top-ten list.
struct CScoreListElement {
    std::string Name = "Nobody";
    std::int32_t Score = 0;

    bool operator==(const CScoreListElement&) const = default;
};

// Every player profile of the game, their best scores and the top-ten tables. The current
// player is the game's pointer to one of these profiles; a profile stays at its address for as
// long as the handler lives.
class CScoreHandler {
public:
    using PlayerList = std::vector<std::unique_ptr<CScoreHistory>>;

    // Lists the players' files unless the program is the level editor. A missing players'
    // folder raises "Cannot open folder %s".
    explicit CScoreHandler(bool listPlayers = EditorBuild == 0);
    CScoreHandler(const CScoreHandler&) = delete;
    CScoreHandler& operator=(const CScoreHandler&) = delete;
    // Saves every profile that changed since it was last read or saved, in list order.
    ~CScoreHandler();

    // Makes a profile for every file Players/*.sco, in name order ignoring case, each reading
    // and rewriting the file it was listed from; a file is rewritten only when its bytes are not
    // the profile's already (a short or long file is made 1604 bytes). Temporary files that
    // cut-off saves left are removed first. A file that cannot be read is left out, one that
    // cannot be rewritten keeps its player as read; each says so in a line on standard error.
    // A file that another game plays is read but left as it is.
    void LoadPlayers();

    bool PlayerExists(std::string_view name) const;
    CScoreHistory* FindPlayer(std::string_view name) const;
    // Nothing (nullptr) when the name is taken; else the new profile, loaded from its file when
    // one exists and saved at once unless the file holds its bytes already or another game plays
    // it. When the save fails the error goes on and no profile is added. The file is <name>.sco
    // unless one is given.
    CScoreHistory* AddPlayer(const std::string& name);
    CScoreHistory* AddPlayer(const std::string& name, const std::string& fileName);
    const PlayerList& GetPlayers() const { return Players; }

    // Makes the profile the one this game plays, held against every other game until another is
    // chosen or the handler goes: a game that asks for it meanwhile is refused. The profile is
    // read from its file again, since another game may have played it since it was listed, and
    // the player before is let go. False, with nothing changed, when another game plays it.
    // Where no hold can be had at all (a file system without locks; a new player in a folder
    // that takes no new files, where it cannot be saved either), the profile is chosen all the
    // same. A file that cannot be read raises, and the player before stays chosen.
    bool ChoosePlayer(CScoreHistory& player);

    std::int32_t BestScore(std::int32_t level) const;
    std::int32_t BestTotal(std::int32_t level) const;

    // n rows of the best scores (totals) of the level, best first, a player at most once,
    // filled up with ("Nobody", 0). The list stays valid until the next call of the same kind.
    const std::vector<CScoreListElement>& TopScores(std::int32_t rows, std::int32_t level);
    const std::vector<CScoreListElement>& TopTotals(std::int32_t rows, std::int32_t level);

    std::vector<CScoreListElement> TopScoreList;
    std::vector<CScoreListElement> TopTotalList;
    PlayerList Players;  // the listed files first, then new players in order of creation

private:
    // Saves a profile just read, unless another game plays it and so has it in hand.
    static void RewriteUnlessPlayedElsewhere(CScoreHistory& player);

    // The chosen player is known by its file, which no other profile shares, and not by its
    // address, which a list changed under the handler could give to another profile.
    std::optional<std::string> chosenFile_;
    platform::FileLock chosenHold_;
};

// The player's name of a listed file: every ".sco", in any case and wherever it stands, taken
// out ("x.sco.sco" gives "x").
std::string PlayerNameFromFileName(std::string_view fileName);
