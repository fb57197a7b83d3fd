#include "profile/ScoreHandler.h"

#include <algorithm>
#include <iostream>

#include "platform/AsciiCase.h"
#include "platform/DataFolders.h"
#include "platform/FileStream.h"
#include "platform/GameError.h"
#include "platform/OddBytes.h"

namespace {

using LevelValue = std::int32_t (CScoreHistory::*)(std::int32_t) const;

std::int32_t Best(const CScoreHandler::PlayerList& players, LevelValue value, std::int32_t level)
{
    std::int32_t best = 0;
    for (const auto& player : players)
        best = std::max(best, ((*player).*value)(level));
    return best;
}

void BuildTopList(std::vector<CScoreListElement>& list, const CScoreHandler::PlayerList& players,
                  LevelValue value, std::int32_t rows, std::int32_t level)
{
    list.clear();
    std::vector<const CScoreHistory*> left;
    for (const auto& player : players)
        left.push_back(player.get());

    const auto picks = std::min<std::size_t>(std::max(rows, 0), left.size());
    for (std::size_t i = 0; i < picks; ++i) {
        CScoreListElement row;
        auto picked = left.end();
        // Strictly greater: among equal values the first in list order wins, and 0 never shows.
        for (auto it = left.begin(); it != left.end(); ++it) {
            if (const std::int32_t v = ((**it).*value)(level); v > row.Score) {
                row = {(*it)->Name, v};
                picked = it;
            }
        }
        if (picked != left.end())
            left.erase(picked);
        list.push_back(std::move(row));
    }
    if (rows > 0)
        list.resize(static_cast<std::size_t>(rows));
}

}  // namespace

std::string PlayerNameFromFileName(std::string_view fileName)
{
    std::string name;
    for (std::size_t i = 0; i < fileName.size();) {
        if (platform::SameIgnoringCase(fileName.substr(i, PlayerFileExtension.size()), PlayerFileExtension)) {
            i += PlayerFileExtension.size();
        } else {
            name += fileName[i++];
        }
    }
    return name;
}

CScoreHandler::CScoreHandler(bool listPlayers)
{
    if (listPlayers)
        LoadPlayers();
}

CScoreHandler::~CScoreHandler()
{
    // Nothing can be reported from here; each profile was already saved when it was made and
    // after each finished level, so mostly nothing is written.
    for (const auto& player : Players) {
        try {
            player->SaveIfChanged();
        } catch (const EGameError&) {
        }
    }
}

void CScoreHandler::LoadPlayers()
{
    // One file that cannot be named, read or rewritten must not keep every player from the
    // game: it is told of on standard error and the start-up goes on without touching it.
    const std::filesystem::path& folder = platform::GetDataFolders().players;
    const auto tell = [&folder](const std::string& file, std::string_view what) {
        std::cerr << platform::EscapeForTerminal(folder.string() + "/" + file) << ": "
                  << platform::EscapeForTerminal(what) << "\n";
    };
    // The folder is listed where it stands; the working directory is never changed.
    platform::RemoveLeftoverTemporaryFiles(folder);
    for (const std::string& file : platform::ListFiles(folder, "*.sco")) {
        if (!platform::IsUsableFileName(file)) {
            tell(file, "left out, the name cannot be used as a file");
            continue;
        }
        const std::string name = PlayerNameFromFileName(file);
        if (PlayerExists(name))
            continue;
        std::unique_ptr<CScoreHistory> player;
        try {
            player = std::make_unique<CScoreHistory>(name, file);
        } catch (const EGameError& e) {
            tell(file, std::string("left out, it cannot be read (") + e.what() + ")");
            continue;
        }
        // Kept with its numbers as read; a later save fails the usual way, in the error box.
        try {
            RewriteUnlessPlayedElsewhere(*player);
        } catch (const EGameError& e) {
            tell(file, std::string("kept as read, it cannot be rewritten (") + e.what() + ")");
        }
        Players.push_back(std::move(player));
    }
}

bool CScoreHandler::PlayerExists(std::string_view name) const { return FindPlayer(name) != nullptr; }

CScoreHistory* CScoreHandler::FindPlayer(std::string_view name) const
{
    for (const auto& player : Players) {
        if (player->Name == name)
            return player.get();
    }
    return nullptr;
}

CScoreHistory* CScoreHandler::AddPlayer(const std::string& name)
{
    return AddPlayer(name, name + std::string(PlayerFileExtension));
}

CScoreHistory* CScoreHandler::AddPlayer(const std::string& name, const std::string& fileName)
{
    if (PlayerExists(name))
        return nullptr;
    auto player = std::make_unique<CScoreHistory>(name, fileName);
    RewriteUnlessPlayedElsewhere(*player);
    Players.push_back(std::move(player));
    return Players.back().get();
}

void CScoreHandler::RewriteUnlessPlayedElsewhere(CScoreHistory& player)
{
    // Held only for the moment of the rewrite: the file is compared and written with no other
    // game saving between.
    const platform::FileLock hold = player.FileNameIsUsable() ? platform::FileLock(player.FilePath())
                                                              : platform::FileLock();
    if (hold.GetState() != platform::FileLock::State::HeldElsewhere)
        player.SaveUnlessUnchanged();
}

bool CScoreHandler::ChoosePlayer(CScoreHistory& player)
{
    if (player.FileName == chosenFile_)
        return true;
    // A file name that no file can have needs no hold: nothing is ever saved under it.
    platform::FileLock hold = player.FileNameIsUsable() ? platform::FileLock(player.FilePath())
                                                        : platform::FileLock();
    if (hold.GetState() == platform::FileLock::State::HeldElsewhere)
        return false;
    player.Load();
    chosenFile_ = player.FileName;
    chosenHold_ = std::move(hold);
    return true;
}

std::int32_t CScoreHandler::BestScore(std::int32_t level) const
{
    return Best(Players, &CScoreHistory::GetScore, level);
}

std::int32_t CScoreHandler::BestTotal(std::int32_t level) const
{
    return Best(Players, &CScoreHistory::GetTotal, level);
}

const std::vector<CScoreListElement>& CScoreHandler::TopScores(std::int32_t rows, std::int32_t level)
{
    BuildTopList(TopScoreList, Players, &CScoreHistory::GetScore, rows, level);
    return TopScoreList;
}

const std::vector<CScoreListElement>& CScoreHandler::TopTotals(std::int32_t rows, std::int32_t level)
{
    BuildTopList(TopTotalList, Players, &CScoreHistory::GetTotal, rows, level);
    return TopTotalList;
}
