// The command line's texts in Russian. Those that the window or the engine
// also shows are taken from where they are written.
#include "frame/frame_texts.h"
#include "frame/raw_file.h"
#include "messages.h"

namespace zorvik::cli {

// Turns a message number into its Russian text, mostly from literals written in the switch and in
// a few cases from constants shared with other parts of the program. Places such as {1} come back
// unfilled and keep the meaning they have in English, because the caller passes the same values
// for either language; only the words around them may move. The two messages about the size of a
// raw file give an empty view here, as does a number without a text. No state is kept, so calls
// need no order.
std::string_view RussianText(Msg msg) {
  // As in the English switch, the missing default lets a compiler warn about a message that has no
  // case here. The cases may stand in any order, but keeping that of the English file makes the
  // two easy to compare.
  switch (msg) {
    case Msg::kToolUsage:
      return "использование: zorvik-cli <capture|convert|ports> [параметры]";
    // The later lines are indented by 34 spaces, the width of "использование: zorvik-cli capture
    // ". That width is counted in characters: in UTF-8 a Cyrillic letter takes two bytes, so a
    // byte count would put the column too far right.
    case Msg::kCaptureUsage:
      return "использование: zorvik-cli capture [--port P] [--baud N] [--pims | --no-pims]\n"
             "                                  [--dir D] [-o ФАЙЛ] [--raw ФАЙЛ] [--scale K]\n"
             "                                  [--count N [--interval S]]";
    case Msg::kConvertUsage:
      return "использование: zorvik-cli convert RAW... [-o КУДА] [--format png|bmp] [--scale K]";
    case Msg::kPortsUsage:
      return "использование: zorvik-cli ports [--probe [--baud N] [--only] [ПОРТ...]]";
    // Ends in an empty line like its English counterpart, because kToolHelpEnd comes later in the
    // same help and more text stands between them.
    case Msg::kToolHelp:
      return "Использование: zorvik-cli <команда> [параметры]\n"
             "\n"
             "Снимает картинку экрана телефона по последовательному кабелю.\n"
             "\n"
             "Команды:\n"
             "  capture   снять экран телефона в файл PNG или BMP\n"
             "  convert   превратить сохранённые файлы RAW экрана в файлы PNG или BMP\n"
             "  ports     перечислить последовательные порты, которые можно открыть\n"
             "  help      показать справку по команде: zorvik-cli help КОМАНДА\n"
             "\n"
             "Параметры:\n"
             "  -h, --help     показать эту справку\n"
             "  -V, --version  показать версию\n"
             "\n"
             "Код выхода:\n"
             "  0  успех\n"
             "  1  снимок или преобразование не удались\n"
             "  2  ошибка в командной строке или папка -o или --raw, куда нельзя писать\n"
             "\n";
    // The commands in the examples are the same as in English, since they are meant to be typed as
    // shown. A change to an example has to be made in both languages.
    case Msg::kToolHelpEnd:
      return "Командная строка берёт значения по умолчанию из файла настроек окна, читает\n"
             "его, но никогда не пишет; каждый параметр capture заменяет свой ключ.\n"
             "\n"
             "Она говорит по-русски при русской локали (первая заданная из LC_ALL,\n"
             "LC_MESSAGES и LANG начинается с \"ru\"), иначе по-английски.\n"
             "\n"
             "Примеры:\n"
             "  $ zorvik-cli ports\n"
             "  $ zorvik-cli capture --port /dev/ttyUSB0 -o screen.png\n"
             "  $ zorvik-cli capture --raw screen.raw -o - | display -\n"
             "  $ zorvik-cli convert --format bmp -o pictures/ *.raw\n";
    // The row of --port leaves no room for its key, so [General] ComPort stands on a line of its
    // own, in the column where the other keys begin. %03d is plain text here too, so this must not
    // serve as a printf format. The limits and defaults, such as 1 to 8 and 115200, repeat those
    // of the English help and have to change with them.
    case Msg::kCaptureHelp:
      return "Снимает экран телефона: телефон сохраняет копию своего экрана, она\n"
             "читается по кабелю, записывается в файл и затем удаляется в телефоне.\n"
             "\n"
             "Параметры (каждый заменяет свой ключ zorvik.ini):\n"
             "  --port P        последовательный порт, например /dev/ttyUSB0\n"
             "                                                    [General] ComPort\n"
             "                  ('auto': первый порт, где отвечает телефон, как его\n"
             "                  находит 'zorvik-cli ports --probe')\n"
             "  --baud N        скорость линии, бит/с             [General] BaudRate\n"
             "                  (115200, если ключа нет)\n"
             "  --pims          включить режим PIMS&FM телефона   [General] PIMS_mode=1\n"
             "  --no-pims       не трогать режим PIMS&FM\n"
             "  --dir D         каталог телефона с копией экрана  [Phone] ImagePath\n"
             "                  (\"/\", если ключа нет)\n"
             "  -o, --output ФАЙЛ\n"
             "                  записать картинку в ФАЙЛ, заменив его; формат по\n"
             "                  расширению, .png или .bmp; '-' выводит PNG в стандартный\n"
             "                  вывод\n"
             "  --raw ФАЙЛ      сохранить и файл, полученный от телефона, байт в байт\n"
             "  --scale K       записать картинку в K раз больше (от 1 до 8), каждую точку\n"
             "                  квадратом K x K, без сглаживания; --raw хранит байты\n"
             "                  телефона как есть\n"
             "  --count N       снять N картинок, каждую целым снимком; 0 — до Ctrl-C.\n"
             "                  При N, отличном от 1, -o и --raw — шаблоны с одним полем\n"
             "                  номера, считая с 1: -o shots/menu-%03d.png пишет\n"
             "                  menu-001.png, menu-002.png ...\n"
             "  --interval S    начинать каждый снимок через S секунд (например 2 или 0.5;\n"
             "                  по умолчанию 0) после начала предыдущего, или сразу, если\n"
             "                  тот шёл дольше\n"
             "  -h, --help      показать эту справку\n"
             "\n"
             "Без -o картинка записывается в screenshot-ГГГГММДД-ЧЧММСС.png в текущей\n"
             "папке; вместо замены файла к имени добавляется -2, -3 ... Папки -o и --raw\n"
             "проверяются до того, как телефон что-либо получит. Путь записанного файла\n"
             "выводится в стандартный вывод, ход работы и сообщения — в стандартный\n"
             "поток ошибок.\n"
             "\n"
             "Неудавшийся снимок серии сообщается, и серия продолжается; последняя строка\n"
             "в потоке ошибок подводит итог серии. Код выхода 0, только если удались все\n"
             "снимки.\n";
    case Msg::kConvertHelp:
      return "Превращает сохранённые файлы RAW экрана (176 x 220 слов по 32 бита)\n"
             "в картинки. Файл короче кадра заполняет его начало, остальное чёрное;\n"
             "от длинного берётся только первый кадр; в обоих случаях предупреждение\n"
             "сообщает его размер. Файл PNG, BMP, JPEG или GIF не принимается: это уже\n"
             "картинка. RAW '-' читает один файл RAW из стандартного ввода.\n"
             "\n"
             "Параметры:\n"
             "  -o, --output КУДА  при одном RAW: файл картинки ('-' — стандартный вывод)\n"
             "                     или папка; при нескольких: папка для картинок.\n"
             "                     Без него каждая картинка ложится рядом со своим\n"
             "                     файлом RAW, а картинка '-' — в стандартный вывод.\n"
             "  --format F         png или bmp (по умолчанию по расширению КУДА, иначе png)\n"
             "  --scale K          каждая картинка в K раз больше (от 1 до 8), квадратами\n"
             "                     K x K\n"
             "  -h, --help         показать эту справку\n"
             "\n"
             "Каждая картинка называется по своему файлу RAW и заменяет файл с тем же\n"
             "именем. Пути записанных файлов выводятся в стандартный вывод.\n";
    case Msg::kPortsHelp:
      return "Перечисляет последовательные порты, которые сейчас можно открыть, по одному\n"
             "в строке, и порт из zorvik.ini, если это устройство и оно открывается. В\n"
             "строке — имя порта и, после табуляции, что о нём знает система: коды USB,\n"
             "производитель, изделие, серийный номер и постоянное имя /dev/serial/by-id/\n"
             "в Linux, имя устройства в Windows. В порты ничего не посылается.\n"
             "\n"
             "Параметры:\n"
             "  --probe     только порты, где телефон отвечает на \"AT\" строкой \"OK\"\n"
             "              за секунду; названные ПОРТЫ пробуются тоже, после списка\n"
             "              (псевдотерминал, ссылка by-id). Порт, занятый другой\n"
             "              программой, пропускается с пометкой в потоке ошибок\n"
             "  --baud N    скорость линии для пробы   [General] BaudRate (115200)\n"
             "  --only      пробовать только названные ПОРТЫ, без списка\n"
             "  -h, --help  показать эту справку\n";
    // The value for {1} is shared with English and brings its own closing space, so none may be
    // added before --help: "ports " gives 'zorvik-cli ports --help'.
    case Msg::kTryHelp:
      return "Справка: 'zorvik-cli {1}--help'.";
    case Msg::kNoCommand:
      return "не задана команда";
    case Msg::kUnknownCommand:
      return "неизвестная команда '{1}'";
    case Msg::kNoHelpFor:
      return "нет справки по '{1}'";
    case Msg::kUnknownOption:
      return "неизвестный параметр '{1}'";
    case Msg::kUnexpectedArgument:
      return "лишний аргумент '{1}'";
    // The case ending falls on the noun параметру, so the option in {1} stays as it was typed.
    // Putting the option in place of the noun would leave the sentence without its grammar.
    case Msg::kNeedsValue:
      return "параметру '{1}' нужно значение";
    case Msg::kTakesNoValue:
      return "параметр '{1}' не принимает значения";
    case Msg::kNeedsName:
      return "параметру '{1}' нужно имя";
    // The option stands before a colon, outside the sentence, which therefore needs no Russian
    // ending on a Latin word. The other texts that begin with an option and a colon work the same
    // way.
    case Msg::kPortNeedsName:
      return "--port: нужно имя порта";
    case Msg::kBaudNeedsSpeed:
      return "--baud: нужна скорость линии в битах в секунду, а не '{1}'";
    case Msg::kDirNeedsDir:
      return "--dir: нужен каталог";
    case Msg::kRawNeedsName:
      return "--raw: нужно имя файла";
    case Msg::kUnknownFormat:
      return "непонятен формат картинки '{1}': назовите файл .png или .bmp";
    case Msg::kFormatIsPngOrBmp:
      return "--format: png или bmp, а не '{1}'";
    case Msg::kNoRawFile:
      return "не задан файл RAW";
    case Msg::kStdoutTakesOne:
      return "'-o -' принимает только один файл RAW";
    case Msg::kStdinAlone:
      return "'-' читает один файл RAW из стандартного ввода: задайте его один";
    case Msg::kFormatDisagrees:
      return "--format не совпадает с расширением '{1}'";
    case Msg::kOutputNotFolder:
      return "при нескольких файлах RAW -o задаёт папку, а '{1}' не папка";
    case Msg::kNoPort:
      return "не задан порт: укажите --port или ComPort в {1}";
    case Msg::kNoPortGiven:
      return "не задан порт: укажите --port";
    case Msg::kCannotReadSettings:
      return "не могу прочитать {1}: {2}";
    case Msg::kNoPortOpensNow:
      return "сейчас не открывается ни один последовательный порт";
    case Msg::kPortsThatOpen:
      return "порты, которые сейчас открываются:";
    case Msg::kBadCount:
      return "--count: нужно целое число снимков, 0 или больше";
    case Msg::kBadInterval:
      return "--interval: нужно время в секундах, например 2 или 0.5";
    case Msg::kBadScale:
      return "--scale: нужно целое число от 1 до 8";
    // The space after например closes the first literal and keeps the word apart from %03d in the
    // second. The text covers both errors at once, no field in the name and more than one.
    case Msg::kSeriesNeedsPattern:
      return "при --count, отличном от 1, каждому имени нужно одно поле номера, например "
             "%03d (menu-%03d.png), а в '{1}' его нет или их несколько";
    case Msg::kSeriesNotToStdout:
      return "'-o -' принимает только одну картинку: серии нужен -o с полем номера";
    case Msg::kProbeOnlyOptions:
      return "--baud, --only и порты задаются только вместе с --probe";
    case Msg::kOnlyNeedsPorts:
      return "--only: нужны порты для пробы";
    case Msg::kProbeNeedsNames:
      return "--probe: нужны имена портов, а не пустое";
    // The wording is a shared constant, so a change there shows wherever else it is used. Its
    // places have to fit the values passed for the English text: {1} the file and {2} the reason.
    case Msg::kCannotWrite:
      return texts::kCannotWriteFile;
    case Msg::kCannotEncode:
      return "не могу построить картинку: {1}";
    // As in English, the hyphen belongs to the text and {2} is the bare number, so 99 reads as "до
    // -99".
    case Msg::kAllNumberedNamesTaken:
      return "не могу записать {1}: все имена с номерами до -{2} заняты";
    case Msg::kFolderNotWritable:
      return "{1}: не могу писать в {2}: {3}";
    case Msg::kStdoutIsTerminal:
      return "стандартный вывод — терминал: перенаправьте его или укажите -o ФАЙЛ";
    case Msg::kStdoutNotBinary:
      return "не могу перевести стандартный вывод в двоичный режим";
    case Msg::kCannotWriteStdout:
      return "не могу записать картинку в стандартный вывод";
    // The path is put right after this text, as in English, so the shared constant has to end in
    // its own separator; the same goes for kRawSaved.
    case Msg::kPictureSaved:
      return texts::kPictureSaved;
    case Msg::kRawSaved:
      return texts::kRawSaved;
    // This constant and the one for kCannotReadRaw are named without texts::, so they are found in
    // the enclosing namespaces and not among the texts used above. Neither may need a value, since
    // the English texts have no places.
    case Msg::kCannotOpenRaw:
      return kCannotOpenFile;
    case Msg::kCannotReadRaw:
      return kCannotReadFile;
    // The format name follows картинка, which carries the grammar, so any name fits here without a
    // change to the sentence.
    case Msg::kIsAPicture:
      return "это картинка {1}, а не файл RAW экрана";
    case Msg::kWouldReplaceItself:
      return "его картинка заменила бы его самого; укажите -o";
    case Msg::kPictureOfAnother:
      return "{1} уже картинка другого файла";
    case Msg::kWarning:
      return "предупреждение: ";
    // Russian counts agree with their number: RawSizeText takes the
    // window's text for these.
    case Msg::kRawSize:
    case Msg::kRawSizeAtLeast:
      // One fixed wording cannot serve here: 154880 takes байт, but 154882 takes байта. Code that
      // asks this function for either message gets an empty view, so a warning built straight from
      // it would lose its text; the size has to go through RawSizeText.
      return {};
    case Msg::kStandardInput:
      return "стандартный ввод";
    case Msg::kCannotOpenPort:
      return "не могу открыть {1}: {2}";
    // The short unit с is the same after every number, where the full word would change: 1
    // секунду, 2 секунды, 5 секунд. That is why {2} can be filled in without choosing a form.
    case Msg::kNoAnswerTo:
      return "телефон не ответил на {1} за {2} с";
    case Msg::kNoOkTo:
      return "телефон не подтвердил {1} за {2} с";
    case Msg::kNoEchoOf:
      return "телефон не повторил команду {1}";
    case Msg::kRefusedDir:
      return "телефон отказался перейти в каталог {1} ({2})";
    case Msg::kRefusedCommand:
      return "телефон отказался выполнить {1} ({2})";
    case Msg::kFileArrivedPart:
      return "файл телефона пришёл не весь: {1} из {2} байт";
    case Msg::kTransferTooLong:
      return "файл телефона не пришёл за время и объём, которые позволяет его размер: {1} из {2} "
             "байт";
    case Msg::kDeleteUnconfirmed:
      return "телефон не подтвердил удаление {1}: копия может остаться в телефоне";
    // The verb остался is masculine, to go with a noun such as файл, although only the name in {1}
    // is shown. The name comes first here and last in English, which the numbered places allow.
    case Msg::kCaptureStopped:
      return "снимок остановлен; {1} остался в телефоне";
    case Msg::kCaptureFailed:
      return "снимок не удался";
    case Msg::kSkippedPort:
      return "пропущен {1}: {2}";
    // The word него refers back to the port in {1}, so the two halves have to stay together in
    // this order.
    case Msg::kPortChosen:
      return "телефон отвечает на {1}; снимаю с него";
    case Msg::kNoPhoneAnswers:
      return "ни на одном порту телефон не ответил на \"AT\"; укажите порт в --port";
    case Msg::kCaptureOfSeries:
      return "снимок {1} из {2}";
    case Msg::kCaptureOfEndless:
      return "снимок {1}";
    case Msg::kSeriesInterrupted:
      return "серия прервана";
    // Each label stands before its number, so no noun has to agree with it: 10, 9, 1 and 6.2 give
    // "серия: снимков 10, удалось 9, не удалось 1, 6.2 с на снимок", and a count of 1 or 2 needs
    // no other form.
    case Msg::kSeriesSummary:
      return "серия: снимков {1}, удалось {2}, не удалось {3}, {4} с на снимок";
    // Takes 4 columns on the screen but 7 bytes in UTF-8, so the size of the view is no measure
    // for laying out the progress line.
    case Msg::kRateUnit:
      return "КБ/с";
    // Leaves the switch with no text, and the break also keeps the end marker from running on into
    // the case below.
    case Msg::kEnd:
      break;
    // The same care with widths applies here: 8 letters are 16 bytes in UTF-8, while the English
    // "left" has 4 of both.
    case Msg::kTimeLeft:
      return "осталось";
  }
  // Serves kEnd and numbers outside the list; the two raw size messages have already returned
  // their empty view above.
  return {};
}

}  // namespace zorvik::cli
