/*
 * Builds one overview image of all the game art, for judging it by eye. MakeContactSheet draws
 * each table picture, stores it through StorePicture and turns it back into an image, so keying
 * and palette reduction show as stored. From those images it composes a sample board, a sample
 * play screen and a sample menu. All items are placed on shelves across a fixed-width sheet, each
 * under its label and over a checker that shows through keyed pixels. The sheet is returned as a
 * 24-bit BMP.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <map>
#include <string>

#include "BmpWriter.h"
#include "FontArt.h"
#include "Pictures.h"
#include "core/AssetTables.h"

namespace {

// A stored picture back as an image: keyed pixels transparent.
Image AsImage(const StoredPicture& s)
{
    Image img(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * s.width + x;
            Rgb8 c = s.pixels[i];
            img.At(x, y) = s.keyed[i] ? Color{} : Rgb(c.r, c.g, c.b);
        }
    return img;
}

void DrawPattern(Image& dst, const Image& pic, const PictureInfo& info, int pattern, int x, int y)
{
    // A zero pattern size means the whole picture is one pattern.
    int pw = info.patternWidth ? info.patternWidth : info.width;
    int ph = info.patternHeight ? info.patternHeight : info.height;
    // Patterns are numbered row by row. With 32-wide patterns in a 320-wide picture there are 10
    // columns, so pattern 13 is column 3, row 1.
    int cols = info.width / pw;
    dst.Draw(pic.Crop((pattern % cols) * pw, (pattern / cols) * ph, pw, ph), x, y);
}

// A small board laid out from the real tiles and sprites, for judging them together.
Image SampleBoard(const std::map<std::string, Image>& pics)
{
    // Each character is one 32-pixel cell. A character in the code map picks the blockset1 pattern
    // numbered code minus one. Any other character, such as a space, leaves the starfield visible.
    const char* rows[] = {
        "qUUUUUUp  qUUUUp",
        "L......R  L.xy.R",
        "L.>>>v.R  L.5..R",
        "L.^..v.b  d.6..R",
        "L.^<<<.1234.7..R",
        "L......     8..R",
        "L.ffgc.C  .....R",
        "bDDDDDDd  bDDDDA",
    };
    const int W = 16, H = 8;
    Image board(W * 32, H * 32, Rgb(0, 0, 0));
    const Image& stars = pics.at("back_stars");
    // The starfield is repeated every 80 pixels across the board.
    for (int y = 0; y < board.Height(); y += 80)
        for (int x = 0; x < board.Width(); x += 80)
            board.Draw(stars, x, y);
    std::map<char, int> code{{'.', 1}, {'R', 2}, {'L', 3}, {'U', 4}, {'D', 5}, {'q', 6}, {'p', 7}, {'d', 8},
                             {'b', 9}, {'>', 10}, {'<', 11}, {'^', 12}, {'v', 13}, {'f', 14}, {'g', 15},
                             {'c', 16}, {'C', 17}, {'A', 18}, {'1', 19}, {'2', 20}, {'3', 21}, {'4', 22},
                             {'5', 23}, {'6', 24}, {'7', 25}, {'8', 26}, {'x', 27}, {'y', 28}};
    const PictureInfo& tiles = *FindPictureInfo("blockset1");
    // A falling ball lies under the tiles, in the hole at (8, 6).
    board.Draw(pics.at("fallingball").Crop(48, 0, 24, 23), 8 * 32 + 4, 5 * 32 + 5);
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            char ch = rows[r][c];
            if (code.count(ch))
                DrawPattern(board, pics.at("blockset1"), tiles, code[ch] - 1, c * 32, r * 32);
        }
    auto cell = [](int c) { return c * 32; };
    DrawPattern(board, pics.at("diamond"), *FindPictureInfo("diamond"), 11, cell(3) + 16 - 12, cell(1) + 16 - 13);
    DrawPattern(board, pics.at("diamond"), *FindPictureInfo("diamond"), 15, cell(4) + 16 - 12, cell(1) + 16 - 13);
    // Four keys in a 2 x 2 block: k = 0..3 go to columns 11, 13, 11, 13 and rows 5, 5, 6, 6. The
    // pattern index k * 13 + 3 * k = 16k picks patterns 0, 16, 32 and 48.
    for (int k = 0; k < 4; ++k)
        DrawPattern(board, pics.at("keys"), *FindPictureInfo("keys"), k * 13 + 3 * k, cell(11 + (k % 2) * 2) + 15 - 12,
                    cell(5 + k / 2) + 18 - 13);
    DrawPattern(board, pics.at("mushroom"), *FindPictureInfo("mushroom"), 4, cell(3) + 14 - 12, cell(3) + 16 - 13);
    DrawPattern(board, pics.at("battery"), *FindPictureInfo("battery"), 6, cell(4) + 16 - 15, cell(3) + 16 - 14);
    DrawPattern(board, pics.at("goalflag"), *FindPictureInfo("goalflag"), 5, cell(13) + 19 - 35, cell(2) + 16 - 22);
    board.Draw(pics.at("roundmagnet"), cell(1) + 15 - 13, cell(5) + 15 - 12);
    board.Draw(pics.at("roundrepeller"), cell(6) + 15 - 13, cell(5) + 15 - 12);
    DrawPattern(board, pics.at("ballnormal"), *FindPictureInfo("ballnormal"), 1, cell(5) + 4, cell(6) + 5);
    int bx = cell(2) + 4, by = cell(1) + 5;
    DrawPattern(board, pics.at("ballnormal"), *FindPictureInfo("ballnormal"), 7, bx, by);
    // Both 32 x 32 parts of dizzy are drawn at the same spot over the ball, so the two layers
    // combine.
    board.Draw(pics.at("dizzy").Crop(0, 0, 32, 32), bx + 10 - 16, by + 10 - 16);
    board.Draw(pics.at("dizzy").Crop(32, 0, 32, 32), bx + 10 - 16, by + 10 - 16);
    DrawPattern(board, pics.at("explosion"), *FindPictureInfo("explosion"), 6, cell(6) + 4 - 5, cell(2) + 5 - 5);
    return board;
}

// The play screen as the heads-up display lays it out, over the sample board.
Image SampleScreen(const std::map<std::string, Image>& pics, const Image& board)
{
    Image screen(800, 600, Rgb(0, 0, 0));
    // The board repeats to fill the 600 x 500 play area, cropped at its right and lower edges.
    for (int y = 0; y < 500; y += board.Height())
        for (int x = 0; x < 600; x += board.Width())
            screen.Paste(board.Crop(0, 0, std::min(board.Width(), 600 - x), std::min(board.Height(), 500 - y)), x, y);
    screen.Paste(pics.at("rightborder"), 600, 0);
    screen.Paste(pics.at("lowerborder"), 1, 500);
    screen.Paste(pics.at("smalllogo"), 665, 8);
    screen.Paste(pics.at("energyoutline"), 4, 540);
    screen.Paste(pics.at("energy").Crop(0, 0, 372, 21), 9, 574);
    // Right-aligns text: digits take their width from FontGlyphAdvances, and any other character
    // counts as 12 pixels.
    auto right = [&](const std::string& text, int xRight, int y) {
        int w = 0;
        for (char c : text)
            w += c >= '0' && c <= '9' ? FontGlyphAdvances()[static_cast<std::size_t>(c - '0' + 29)] : 12;
        DrawGameText(screen, text, xRight - w, y, false);
    };
    DrawGameText(screen, "LEVEL", 646, 75, false);
    right("12", 790, 96);
    DrawGameText(screen, "SCORE", 646, 117, false);
    right("1250", 790, 138);
    right("48730", 790, 159);
    DrawGameText(screen, "KEYS", 646, 180, false);
    const PictureInfo& sk = *FindPictureInfo("scorekeys");
    // Number of keys held per colour. Each colour's row shows that many small keys 20 pixels
    // apart, and rows are 26 pixels apart.
    const int held[4] = {2, 1, 0, 3};
    for (int c = 0; c < 4; ++c)
        for (int j = 0; j < held[c]; ++j)
            DrawPattern(screen, pics.at("scorekeys"), sk, c, 646 + j * 20, 200 + c * 26);
    DrawGameText(screen, "HISCORE", 646, 322, false);
    right("2040", 790, 343);
    right("51200", 790, 364);
    return screen;
}

// The front-end menu: the logo behind centred items, the chosen one bright.
Image SampleMenu(const std::map<std::string, Image>& pics)
{
    Image screen(800, 600, Rgb(0, 0, 0));
    screen.Paste(pics.at("mediumlogo"), 150, 40);
    const char* items[] = {"PLAY", "CHOOSE PLAYER", "HISCORES", "SCORE SHEET", "CREDITS", "QUIT"};
    int y = 280;
    for (int i = 0; i < 6; ++i, y += 34) {
        int w = 0;
        for (const char* c = items[i]; *c; ++c) {
            // The item's width is summed from glyph advances so it can be centred on x = 400. i ==
            // 1 draws the second item as the chosen one.
            int g = *c == ' ' ? 39 : *c - 'A' + 3;
            w += FontGlyphAdvances()[static_cast<std::size_t>(g)];
        }
        DrawGameText(screen, items[i], 400 - w / 2, y, i == 1);
    }
    return screen;
}

void Checker(Image& dst, int x0, int y0, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst.At(x0 + x, y0 + y) = ((x / 4 + y / 4) % 2 == 0) ? Rgb(58, 44, 70) : Rgb(40, 30, 50);
}

void BlitScaled(Image& dst, const Image& src, int x0, int y0, int scale)
{
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const Color& c = src.At(x, y);
            // Pixels with alpha below one half are skipped so the checker shows through. Other
            // pixels are drawn fully opaque, each as a scale x scale block.
            if (c.a < 0.5f)
                continue;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i)
                    dst.At(x0 + x * scale + i, y0 + y * scale + j) = WithAlpha(c, 1.0);
        }
}

std::string Upper(std::string s)
{
    // Only ASCII a to z are changed; other characters pass through.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

std::vector<std::uint8_t> MakeContactSheet()
{
    std::map<std::string, Image> pics;
    // Every picture goes through StorePicture, so the sheet shows the stored result rather than
    // the raw art.
    for (const PictureInfo& info : PictureTable())
        pics[info.name] = AsImage(StorePicture(info, DrawPicture(info)));

    struct Item {
        std::string label;
        const Image* image;
        int scale;
    };
    std::vector<Item> items;
    for (const PictureInfo& info : PictureTable()) {
        std::string label = Upper(info.name) + "  " + std::to_string(info.width) + "X" + std::to_string(info.height);
        // Items hold pointers into pics and into the local board, screen and menu. All of these
        // stay in place until the sheet is drawn.
        items.push_back({label, &pics[info.name], 2});
    }
    Image board = SampleBoard(pics);
    items.push_back({"SAMPLE BOARD", &board, 2});
    Image screen = SampleScreen(pics, board);
    items.push_back({"SAMPLE PLAY SCREEN", &screen, 1});
    Image menu = SampleMenu(pics);
    items.push_back({"SAMPLE MENU", &menu, 1});

    // Shelf layout.
    const int sheetWidth = 1700, gap = 16, labelH = 22;
    struct Placed {
        int x, y;
    };
    std::vector<Placed> at;
    // x and y mark where the next item goes, and shelf is the tallest item height on the current
    // shelf.
    int x = gap, y = gap, shelf = 0;
    for (const Item& it : items) {
        int w = it.image->Width() * it.scale, h = it.image->Height() * it.scale + labelH;
        // A slot is as wide as the scaled image or the label at 17 pixels per character, whichever
        // is larger.
        int need = std::max(w, static_cast<int>(it.label.size()) * 17);
        // A new shelf starts when the item would pass the right margin, unless it is first on its
        // shelf, so an over-wide first item is still placed.
        if (x + need > sheetWidth - gap && x > gap) {
            x = gap;
            // The next shelf starts below the tallest item of the last one, plus the gap.
            y += shelf + gap;
            shelf = 0;
        }
        at.push_back({x, y});
        x += need + gap;
        shelf = std::max(shelf, h);
    }
    int sheetHeight = y + shelf + gap;
    Image sheet(sheetWidth, sheetHeight, Rgb(24, 26, 32));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        DrawGameText(sheet, it.label, at[i].x, at[i].y, false);
        // The image sits labelH pixels below its label's top edge.
        int px = at[i].x, py = at[i].y + labelH;
        Checker(sheet, px, py, it.image->Width() * it.scale, it.image->Height() * it.scale);
        BlitScaled(sheet, *it.image, px, py, it.scale);
    }
    std::vector<Rgb8> pixels;
    pixels.reserve(static_cast<std::size_t>(sheetWidth) * sheetHeight);
    // Flattened row by row, top row first; EncodeBmp24 writes the rows bottom-up itself.
    for (int yy = 0; yy < sheetHeight; ++yy)
        for (int xx = 0; xx < sheetWidth; ++xx)
            pixels.push_back(ToRgb8(sheet.At(xx, yy)));
    return EncodeBmp24(sheetWidth, sheetHeight, pixels);
}
