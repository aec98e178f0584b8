/*
 * Holds the text of the help pages as tables of placed, coloured lines and paints one page on
 * request. DrawHelpPage asks HelpPage for the table of a page number and draws its lines in order.
 * It does not clear the panel, so the caller has to do that before turning to another page;
 * otherwise the old lines show through where the new page has none.
 */
#include "help/help_pages.h"

#include <array>
#include <string>

#include "font/font.h"
#include "platform/screen.h"

namespace bke {

namespace {

// Page marks are yellow, headings blue, the body black; rows lie 16 pixels
// apart, and no line is longer than 69 characters, so each ends before the
// right edge of the panel.
constexpr int16_t kMark = 14;
constexpr int16_t kHeading = 1;
constexpr int16_t kBody = 0;

// The array size is deduced from the entries, so lines can be added without a count to keep up.
// The last row that fits starts at 402: it ends at 418, inside the panel that stops at 420. The
// points named here repeat the values in game_end.cpp (30 for a win, 10 each for a draw, 300 for
// the match), so change both together.
constexpr std::array kPage1 = {
    HelpLine{500, 114, kMark, 0, "Pagina 1 van 3"},
    HelpLine{10, 114, kHeading, 0, "INLEIDING"},
    HelpLine{10, 146, kBody, 0,
             "U bent nu in de helpfunctie van weer een nieuw programma, geschreven"},
    HelpLine{10, 162, kBody, 0, "door QOR-SOFTWARE. Dit is nog eens een kloon van Boter, Kaas &"},
    HelpLine{10, 178, kBody, 0,
             "Eieren. In deze helpfunctie worden de spelregels van het programma"},
    HelpLine{10, 194, kBody, 0, "uitgelegd en wordt tevens verklaard hoe het programma werkt."},
    HelpLine{10, 226, kHeading, 0, "SPELREGELS"},
    HelpLine{10, 258, kBody, 0,
             "Het is de bedoeling van het spel om horizontaal, verticaal of dia-"},
    HelpLine{10, 274, kBody, 10, "gonaal een rij van drie kruisjes of van drie rondjes te vormen."},
    HelpLine{10, 290, kBody, 0, "De ene speler zet kruisjes op het bord van 3 bij 3, de andere"},
    HelpLine{10, 306, kBody, 0, "speler zet rondjes. Wie het eerst een rij van 3 heeft gevormd,"},
    HelpLine{10, 322, kBody, 0, "krijgt 30 punten. Lukt het geen van beide spelers om een rij te"},
    HelpLine{10, 338, kBody, 0, "vormen, dan krijgen ze allebei 10 punten (gelijkspel)."},
    HelpLine{10, 354, kBody, 0,
             "De speler die als eerste 300 punten bij elkaar heeft verzameld, wint"},
    HelpLine{10, 370, kBody, 0, "de wedstrijd. Als beide spelers tegelijk 300 punten hebben,"},
    HelpLine{10, 386, kBody, 0,
             "dan is het gelijkspel en is er dus geen winnaar en geen verliezer."},
    HelpLine{10, 402, kBody, 0, ""},
};

// This page describes behaviour coded elsewhere: the hot key "s" in menu.cpp, the coin toss after
// a draw in GameEndTest, and the digits 1 to 9 that HumanTurnPoint takes as cells. The longest
// lines, 69 characters at 9 pixels each from x = 10, end at 631 of 640.
constexpr std::array kPage2 = {
    HelpLine{500, 114, kMark, 0, "Pagina 2 van 3"},
    HelpLine{10, 146, kBody, 0,
             "In theorie zou spelen tegen de computer betekenen dat er hoogstens"},
    HelpLine{10, 162, kBody, 0,
             "een gelijkspel tegen hem te behalen valt, want bij het spel BKE kan"},
    HelpLine{10, 178, kBody, 0,
             "een speler die oplet altijd op zijn minst een gelijkspel afdwingen"},
    HelpLine{10, 194, kBody, 0,
             "door zijn stukken handig neer te zetten. Daarom is de computer in dit"},
    HelpLine{10, 210, kBody, 0, "spel een beetje dommer gemaakt, zodat u kunt winnen."},
    HelpLine{10, 242, kHeading, 0, "GEBRUIKSAANWIJZING"},
    HelpLine{10, 274, kBody, 10,
             "Het programma is muis- en toetsenbordgestuurd en is bedienbaar met"},
    HelpLine{10, 290, kBody, 0,
             "zowel een muis als het toetsenbord. Om te starten klikt u op 'spelen'"},
    HelpLine{10, 306, kBody, 0,
             "of drukt u op 's'. Daarna kiest u of u tegen een ander wilt spelen of"},
    HelpLine{10, 322, kBody, 0, "tegen de computer. Dan volgt het scherm, met rechts het bord."},
    HelpLine{10, 338, kBody, 0,
             "Bij het eerste spel, en na ieder gelijkspel, bepaalt het lot wie er"},
    HelpLine{10, 354, kBody, 0,
             "mag beginnen. Klikt u het hokje aan waar het stuk moet komen, dan"},
    HelpLine{10, 370, kBody, 0,
             "wordt het daar neergezet. Is dat hokje echter al bezet, dan volgt een"},
    HelpLine{10, 386, kBody, 0,
             "foutmelding. Het nummer dat linksboven in het hokje staat, kan ook"},
    HelpLine{10, 402, kBody, 0, "worden ingetypt om een zet te doen."},
};

// Leaving is impossible in the computer's turn because ComputerTurnPoint reads no input, while
// HumanTurnPoint accepts Esc and the STOP button.
constexpr std::array kPage3 = {
    HelpLine{500, 114, kMark, 0, "Pagina 3 van 3"},
    HelpLine{10, 146, kBody, 0,
             "Speelt u tegen de computer, dan kan het spel niet verlaten worden"},
    HelpLine{10, 162, kBody, 0,
             "tijdens de beurt van de computer. De computer is echter zeer snel"},
    HelpLine{10, 178, kBody, 0, "met het zetten van zijn stukken, dus dat is zo gebeurd."},
    HelpLine{10, 194, kBody, 0,
             "In alle andere gevallen kunt u het spel verlaten door met de muis op"},
    HelpLine{10, 210, kBody, 0, "de STOP-knop te klikken of de Esc-toets te gebruiken."},
};

}  // namespace

// The pages differ in length and so in array type; a span gives them one return type without
// copying. It stays valid after the return because the tables live for the whole run.
std::span<const HelpLine> HelpPage(int16_t page) {
  switch (page) {
    case 1:
      return kPage1;
    case 2:
      return kPage2;
    case 3:
      return kPage3;
    default:
      // An unknown page number yields an empty span, so DrawHelpPage draws nothing. ShowHelp
      // itself stays within 1 to 3.
      return {};
  }
}

void DrawHelpPage(int16_t page) {
  for (const HelpLine& line : HelpPage(page)) {
    // DrawFontText takes its colour from this setting, so it has to come before the drawing of
    // each line.
    SetDrawColor(line.colour);
    // DrawFontText moves x on to the end of the text through a reference, which cannot bind to the
    // constant table; a copy takes the change and is dropped.
    int16_t x = line.x;
    DrawFontText(std::string(line.text), x, line.y, 1, 1, line.mode);
  }
}

}  // namespace bke
