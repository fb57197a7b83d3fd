// assetgen: draws the game's 25 pictures and synthesises its 14 sounds.
//   assetgen <assets-folder>    writes pictures/<name>.bmp and sounds/<name>.wav below it
//   assetgen --sheet <out.bmp>  writes a contact sheet of every picture at twice its size
//   assetgen --icons <folder>   writes the desktop icons, quorvin-<size>.png and
//                               quorvin-editor-<size>.png, into the folder
#include <filesystem>
#include <iostream>
#include <string>

#include "BmpWriter.h"
#include "ContactSheet.h"
#include "Icons.h"
#include "Pictures.h"
#include "PngWriter.h"
#include "Sounds.h"
#include "WavWriter.h"
#include "core/AssetTables.h"

namespace {

int WriteAssets(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "pictures");
    std::filesystem::create_directories(root / "sounds");
    for (const PictureInfo& info : PictureTable()) {
        StoredPicture stored = StorePicture(info, DrawPicture(info));
        WriteFile((root / "pictures" / (std::string(info.name) + ".bmp")).string(), stored.bmp);
    }
    for (const SoundInfo& info : SoundTable())
        WriteFile((root / "sounds" / (std::string(info.name) + ".wav")).string(), EncodeWav(MakeSound(info)));
    return 0;
}

int WriteIcons(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (int size : IconSizes) {
        const std::string n = std::to_string(size);
        WriteFile((dir / ("quorvin-" + n + ".png")).string(), EncodePng(size, size, 4, ToRgba8(DrawGameIcon(size))));
        WriteFile((dir / ("quorvin-editor-" + n + ".png")).string(),
                  EncodePng(size, size, 4, ToRgba8(DrawEditorIcon(size))));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        std::string a1 = argc > 1 ? argv[1] : "";
        if (argc == 3 && a1 == "--sheet") {
            WriteFile(argv[2], MakeContactSheet());
            return 0;
        }
        if (argc == 3 && a1 == "--icons")
            return WriteIcons(argv[2]);
        if (argc == 2 && !a1.empty() && a1[0] != '-')
            return WriteAssets(a1);
        std::cerr << "usage: assetgen <assets-folder>\n       assetgen --sheet <out.bmp>\n"
                     "       assetgen --icons <folder>\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
