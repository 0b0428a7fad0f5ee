// The command line's texts: a row an id of Msg, English first, then Russian.
#include "messages.h"

#include "text/fill_in.h"
#include "text/text_table.h"

namespace zorvik::cli {
namespace {

using text::Counted;

// Both languages of a row get the same list of values, so {1} and {2} must mean the same thing in
// each. Spaces and punctuation at the ends of a text belong to it, because some texts are pieces:
// kSeriesOf ends in ': ' and kSeriesRate begins with ', '. kTryHelp has no space before --help
// since the command's name brings its own: 'capture ' gives 'zorvik-cli capture --help', an empty
// name 'zorvik-cli --help'. %03d and %% are there for the user to read, so a text must not be
// handed to printf as its format. A Counted text has two forms in English and three in Russian.
constexpr text::InEveryLanguage<Msg> kMessages[] = {
    // Help and usage; the manual pages are made from the help, and the
    // README's synopsis says the same (tests/cli/readme_test.cpp).
    {Msg::kToolUsage, "usage: zorvik-cli <capture|convert|ports> [options]",
     "использование: zorvik-cli <capture|convert|ports> [параметры]"},
    {Msg::kCaptureUsage,
     "usage: zorvik-cli capture [--port P] [--baud N] [--pims | --no-pims] [--dir D]\n"
     "                          [-o OUT] [--raw FILE] [--format F] [--scale K]\n"
     "                          [--count N [--interval S]] [-q | -v]",
     "использование: zorvik-cli capture [--port P] [--baud N] [--pims | --no-pims]\n"
     "                                  [--dir D] [-o КУДА] [--raw ФАЙЛ] [--format F]\n"
     "                                  [--scale K] [--count N [--interval S]]\n"
     "                                  [-q | -v]"},
    {Msg::kConvertUsage,
     "usage: zorvik-cli convert RAW... [-o OUT] [--format png|bmp] [--scale K] [-q | -v]",
     "использование: zorvik-cli convert RAW... [-o КУДА] [--format png|bmp] [--scale K]\n"
     "                                  [-q | -v]"},
    {Msg::kPortsUsage, "usage: zorvik-cli ports [--probe [--baud N] [--only] [PORT...]] [-q | -v]",
     "использование: zorvik-cli ports [--probe [--baud N] [--only] [ПОРТ...]] [-q | -v]"},
    {Msg::kToolHelp,
     "Usage: zorvik-cli <command> [options]\n"
     "\n"
     "Takes a picture of a phone's screen over a serial cable.\n"
     "\n"
     "Commands:\n"
     "  capture   capture the phone's screen into a PNG or BMP file\n"
     "  convert   turn stored raw screen files into PNG or BMP files\n"
     "  ports     list the serial ports, or those where a phone answers\n"
     "  help      show the help of a command: zorvik-cli help COMMAND\n"
     "\n"
     "Options:\n"
     "  -h, --help     show this help\n"
     "  -V, --version  show the version\n"
     "Each command also takes -q (--quiet: nothing but errors) and -v (--verbose:\n"
     "more, such as every line to and from the phone).\n"
     "\n"
     "Exit status:\n"
     "  0  success\n"
     "  1  a capture or conversion failed, or what was made could not be written,\n"
     "     its path on standard output included\n"
     "  2  a usage error, or a folder of -o or --raw that cannot be written\n"
     "\n",
     "Использование: zorvik-cli <команда> [параметры]\n"
     "\n"
     "Снимает картинку экрана телефона по последовательному кабелю.\n"
     "\n"
     "Команды:\n"
     "  capture   снять экран телефона в файл PNG или BMP\n"
     "  convert   превратить сохранённые файлы RAW экрана в файлы PNG или BMP\n"
     "  ports     перечислить последовательные порты или те, где отвечает телефон\n"
     "  help      показать справку по команде: zorvik-cli help КОМАНДА\n"
     "\n"
     "Параметры:\n"
     "  -h, --help     показать эту справку\n"
     "  -V, --version  показать версию\n"
     "Каждая команда принимает и -q (--quiet: только ошибки), и -v (--verbose:\n"
     "подробнее, например каждую строку к телефону и от него).\n"
     "\n"
     "Код выхода:\n"
     "  0  успех\n"
     "  1  снимок или преобразование не удались или сделанное не записалось,\n"
     "     включая его путь в стандартный вывод\n"
     "  2  ошибка в командной строке или папка -o или --raw, куда нельзя писать\n"
     "\n"},
    {Msg::kToolHelpEnd,
     "The command line takes its defaults from the window's settings file, reads it\n"
     "and never writes it; each option of capture overrides its key.\n"
     "\n",
     "Командная строка берёт значения по умолчанию из файла настроек окна, читает\n"
     "его, но никогда не пишет; каждый параметр capture заменяет свой ключ.\n"
     "\n"},
    {Msg::kLanguageNotePosix,
     "It speaks Russian under a Russian locale (the first of LC_ALL, LC_MESSAGES\n"
     "and LANG that is set begins with 'ru'), English otherwise; a list in\n"
     "LANGUAGE such as 'ru:en' goes first, unless the locale is C.\n",
     "Она говорит по-русски при русской локали (первая заданная из LC_ALL,\n"
     "LC_MESSAGES и LANG начинается с «ru»), иначе по-английски; список в\n"
     "LANGUAGE, например «ru:en», важнее, если локаль не C.\n"},
    {Msg::kLanguageNoteWindows,
     "It speaks Russian where Windows shows its own texts in Russian, English\n"
     "otherwise; LC_ALL, LC_MESSAGES or LANG, where one is set, decides instead:\n"
     "Russian for a locale that begins with 'ru'.\n",
     "Она говорит по-русски, если Windows показывает свои тексты по-русски, иначе\n"
     "по-английски; если задана LC_ALL, LC_MESSAGES или LANG, решает она:\n"
     "по-русски при локали, которая начинается с «ru».\n"},
    {Msg::kExamples, "Examples:", "Примеры:"},
    {Msg::kCaptureHelp,
     "Captures the phone's screen: the phone saves a copy of its screen, which is\n"
     "read back over the cable, written out and then deleted on the phone.\n"
     "\n"
     "Options (each overrides its key of zorvik.ini):\n"
     "  --port P        the serial port, such as {1}; 'auto': the first port\n"
     "                  where a phone answers, as 'zorvik-cli ports --probe'\n"
     "                  finds it                            [General] ComPort\n"
     "  --baud N        the line speed in bits per second   [General] BaudRate\n"
     "                  (115200 when the key is missing)\n"
     "  --pims          switch the phone's PIMS&FM mode on  [General] PIMS_mode=1\n"
     "  --no-pims       leave PIMS&FM mode alone\n"
     "  --dir D         the phone directory of the screen   [Phone] ImagePath\n"
     "                  copy, at most 511 bytes ('/' when the key is missing)\n"
     "  -o, --output OUT\n"
     "                  write the picture to the file OUT, replacing it, in the\n"
     "                  format of its extension, .png or .bmp; into the folder\n"
     "                  OUT (one that is there, or a name that ends in '/')\n"
     "                  under a new time-stamped name; '-' writes the picture\n"
     "                  to standard output\n"
     "  --raw FILE      also keep the file received from the phone, byte for byte\n"
     "  --format F      png or bmp (default: the extension of OUT, else png)\n"
     "  --scale K       write the picture K times larger (1 to 8), each pixel a\n"
     "                  K x K block, never smoothed; --raw keeps the phone's bytes\n"
     "  --count N       take N pictures, each a whole capture; 0 goes on until\n"
     "                  Ctrl-C. With N other than 1, -o and --raw are patterns with\n"
     "                  one number field, counted from 1: -o shots/menu-%03d.png\n"
     "                  writes menu-001.png, menu-002.png ...; a folder needs none\n"
     "  --interval S    with --count, start each capture S seconds (such as 2 or\n"
     "                  0.5; default 0) after the one before started, or at once\n"
     "                  when that one took longer\n"
     "  -q, --quiet     say nothing but errors\n"
     "  -v, --verbose   say every step, and every line sent to the phone and\n"
     "                  received from it, with the seconds since the capture began\n"
     "  -h, --help      show this help\n"
     "\n"
     "Without -o the picture goes to screenshot-YYYYMMDD-HHMMSS.png in the current\n"
     "folder, with -2, -3 ... added rather than replacing a file. The folders of\n"
     "-o and --raw are tried before the phone is asked for anything, and the two\n"
     "must name two files. The path of the picture is printed on standard output.\n"
     "Progress and messages go to standard error: on a terminal a line that\n"
     "changes as the capture goes on, elsewhere a line a capture.\n"
     "\n"
     "A failed capture in a series is reported and the series goes on; the last\n"
     "line on standard error sums the series up. The exit status is 0 only when\n"
     "every capture succeeded.\n",
     "Снимает экран телефона: телефон сохраняет копию своего экрана, она\n"
     "читается по кабелю, записывается в файл и затем удаляется в телефоне.\n"
     "\n"
     "Параметры (каждый заменяет свой ключ zorvik.ini):\n"
     "  --port P        последовательный порт, например {1}; «auto»: первый\n"
     "                  порт, где отвечает телефон, как его находит\n"
     "                  «zorvik-cli ports --probe»          [General] ComPort\n"
     "  --baud N        скорость линии, бит/с             [General] BaudRate\n"
     "                  (115200, если ключа нет)\n"
     "  --pims          включить режим PIMS&FM телефона   [General] PIMS_mode=1\n"
     "  --no-pims       не трогать режим PIMS&FM\n"
     "  --dir D         каталог телефона с копией экрана  [Phone] ImagePath\n"
     "                  не длиннее 511 байт («/», если ключа нет)\n"
     "  -o, --output КУДА\n"
     "                  записать картинку в файл КУДА, заменив его, в формате по\n"
     "                  расширению, .png или .bmp; в папку КУДА (существующую\n"
     "                  или с именем на «/») под новым именем со временем; «-»\n"
     "                  выводит картинку в стандартный вывод\n"
     "  --raw ФАЙЛ      сохранить и файл, полученный от телефона, байт в байт\n"
     "  --format F      png или bmp (по умолчанию по расширению КУДА, иначе png)\n"
     "  --scale K       записать картинку в K раз больше (от 1 до 8), каждую точку\n"
     "                  квадратом K x K, без сглаживания; --raw хранит байты\n"
     "                  телефона как есть\n"
     "  --count N       снять N картинок, каждую целым снимком; 0 — до Ctrl-C.\n"
     "                  При N, отличном от 1, -o и --raw — шаблоны с одним полем\n"
     "                  номера, считая с 1: -o shots/menu-%03d.png пишет\n"
     "                  menu-001.png, menu-002.png ...; папке поле не нужно\n"
     "  --interval S    вместе с --count: начинать каждый снимок через S секунд\n"
     "                  (например 2 или 0.5; по умолчанию 0) после начала\n"
     "                  предыдущего, или сразу, если тот шёл дольше\n"
     "  -q, --quiet     сообщать только об ошибках\n"
     "  -v, --verbose   сообщать каждый шаг и каждую строку к телефону и от него,\n"
     "                  с секундами от начала снимка\n"
     "  -h, --help      показать эту справку\n"
     "\n"
     "Без -o картинка записывается в screenshot-ГГГГММДД-ЧЧММСС.png в текущей\n"
     "папке; вместо замены файла к имени добавляется -2, -3 ... Папки -o и --raw\n"
     "проверяются до того, как телефон что-либо получит, и оба должны называть\n"
     "разные файлы. Путь картинки выводится в стандартный вывод. Ход работы и\n"
     "сообщения идут в стандартный поток ошибок: на терминале одной меняющейся\n"
     "строкой, иначе строкой на снимок.\n"
     "\n"
     "Неудавшийся снимок серии сообщается, и серия продолжается; последняя строка\n"
     "в потоке ошибок подводит итог серии. Код выхода 0, только если удались все\n"
     "снимки.\n"},
    {Msg::kConvertHelp,
     "Turns stored raw screen files (176 x 220 words of 32 bits) into pictures.\n"
     "A file shorter than a frame fills its start, the rest stays black; of a\n"
     "longer one only the first frame is used; either way a warning gives its\n"
     "size. A PNG, BMP, JPEG or GIF file is refused: it is a picture already.\n"
     "RAW '-' reads one raw file from standard input.\n"
     "\n"
     "Options:\n"
     "  -o, --output OUT  with one RAW: the picture's file ('-' for standard output)\n"
     "                    or a folder; with several: the folder for the pictures.\n"
     "                    Without it each picture goes beside its raw file, and\n"
     "                    the picture of '-' to standard output.\n"
     "  --format F        png or bmp (default: the extension of OUT, else png)\n"
     "  --scale K         each picture K times larger (1 to 8), in K x K blocks\n"
     "  -q, --quiet       say nothing but errors\n"
     "  -v, --verbose     the same as without it\n"
     "  -h, --help        show this help\n"
     "\n"
     "Each picture is named after its raw file and replaces a file of that name.\n"
     "The paths written are printed on standard output.\n",
     "Превращает сохранённые файлы RAW экрана (176 x 220 слов по 32 бита)\n"
     "в картинки. Файл короче кадра заполняет его начало, остальное чёрное;\n"
     "от длинного берётся только первый кадр; в обоих случаях предупреждение\n"
     "сообщает его размер. Файл PNG, BMP, JPEG или GIF не принимается: это уже\n"
     "картинка. RAW «-» читает один файл RAW из стандартного ввода.\n"
     "\n"
     "Параметры:\n"
     "  -o, --output КУДА  при одном RAW: файл картинки («-» — стандартный вывод)\n"
     "                     или папка; при нескольких: папка для картинок.\n"
     "                     Без него каждая картинка ложится рядом со своим\n"
     "                     файлом RAW, а картинка «-» — в стандартный вывод.\n"
     "  --format F         png или bmp (по умолчанию по расширению КУДА, иначе png)\n"
     "  --scale K          каждая картинка в K раз больше (от 1 до 8), квадратами\n"
     "                     K x K\n"
     "  -q, --quiet        сообщать только об ошибках\n"
     "  -v, --verbose      то же, что без него\n"
     "  -h, --help         показать эту справку\n"
     "\n"
     "Каждая картинка называется по своему файлу RAW и заменяет файл с тем же\n"
     "именем. Пути записанных файлов выводятся в стандартный вывод.\n"},
    {Msg::kPortsHelp,
     "Lists the serial ports that can be opened now, one a line, together with the\n"
     "port stored in zorvik.ini when it is a device that opens. Each line holds the\n"
     "port's name and, after a tab, what the system knows of it: USB ids, maker,\n"
     "product, serial number and the stable /dev/serial/by-id/ name on Linux, the\n"
     "device's name on Windows. A port that is there but that this user may not\n"
     "open is named on standard error, with the reason. Nothing is sent to any\n"
     "port.\n"
     "\n"
     "Options:\n"
     "  --probe       list only the ports where a phone answers 'AT' with 'OK'\n"
     "                within a second; the PORTs named are tried too, after the\n"
     "                list (a pseudo-terminal, a by-id link). Standard error says\n"
     "                what each port answered when none has a phone, and why a\n"
     "                port that does not open was passed over\n"
     "  --baud N      the probe's line speed     [General] BaudRate (115200)\n"
     "  --only        probe the PORTs named and not the port list\n"
     "  -q, --quiet   say nothing but errors\n"
     "  -v, --verbose say what each port answered, a phone or not\n"
     "  -h, --help    show this help\n",
     "Перечисляет последовательные порты, которые сейчас можно открыть, по одному\n"
     "в строке, и порт из zorvik.ini, если это устройство и оно открывается. В\n"
     "строке — имя порта и, после табуляции, что о нём знает система: коды USB,\n"
     "производитель, изделие, серийный номер и постоянное имя /dev/serial/by-id/\n"
     "в Linux, имя устройства в Windows. Порт, который есть, но который этому\n"
     "пользователю открывать нельзя, называется в потоке ошибок с причиной. В\n"
     "порты ничего не посылается.\n"
     "\n"
     "Параметры:\n"
     "  --probe       только порты, где телефон отвечает на «AT» строкой «OK»\n"
     "                за секунду; названные ПОРТЫ пробуются тоже, после списка\n"
     "                (псевдотерминал, ссылка by-id). Если телефона нет нигде,\n"
     "                поток ошибок говорит, что ответил каждый порт, и всегда —\n"
     "                почему пропущен порт, который не открылся\n"
     "  --baud N      скорость линии для пробы   [General] BaudRate (115200)\n"
     "  --only        пробовать только названные ПОРТЫ, без списка\n"
     "  -q, --quiet   сообщать только об ошибках\n"
     "  -v, --verbose говорить, что ответил каждый порт, с телефоном или без\n"
     "  -h, --help    показать эту справку\n"},
    {Msg::kTryHelp, "Try 'zorvik-cli {1}--help'.", "Справка: «zorvik-cli {1}--help»."},
    {Msg::kPressAKey, "Press any key to close this window.",
     "Нажмите любую клавишу, чтобы закрыть окно."},
    // Usage errors.
    {Msg::kNoCommand, "no command given", "не задана команда"},
    {Msg::kUnknownCommand, "unknown command '{1}'", "неизвестная команда «{1}»"},
    {Msg::kNoHelpFor, "help: unknown command '{1}'; the commands are capture, convert and ports",
     "help: неизвестная команда «{1}»; команды: capture, convert и ports"},
    {Msg::kUnknownOption, "unknown option '{1}'", "неизвестный параметр «{1}»"},
    {Msg::kUnexpectedArgument, "unexpected argument '{1}'", "лишний аргумент «{1}»"},
    {Msg::kNeedsValue, "option '{1}' needs a value", "параметру «{1}» нужно значение"},
    {Msg::kTakesNoValue, "option '{1}' takes no value", "параметр «{1}» не принимает значения"},
    {Msg::kNeedsName, "option '{1}' needs a name", "параметру «{1}» нужно имя"},
    {Msg::kPortNeedsName, "--port needs a port name", "--port: нужно имя порта"},
    {Msg::kBaudNeedsSpeed, "--baud needs a line speed in bits per second, not '{1}'",
     "--baud: нужна скорость линии в битах в секунду, а не «{1}»"},
    {Msg::kDirNeedsDir, "--dir needs a directory", "--dir: нужен каталог"},
    {Msg::kDirOutsideCodePage,
     "--dir: {1} holds a letter that the code page of names on the phone lacks",
     "--dir: в {1} есть буква, которой нет в кодовой странице имён на телефоне"},
    {Msg::kDirTooLong,
     "{1}: the phone directory is {2} bytes long, and a phone command holds {3} at most",
     "{1}: каталог телефона длиной {2} байт, а команда телефона вмещает не больше {3}"},
    {Msg::kRawNeedsName, "--raw needs a file name", "--raw: нужно имя файла"},
    {Msg::kUnknownFormat,
     "cannot tell the image format of '{1}': name it .png or .bmp, or end a folder's name in '/'",
     "непонятен формат картинки «{1}»: назовите файл .png или .bmp, а имя папки "
     "закончите на «/»"},
    {Msg::kFormatIsPngOrBmp, "--format is png or bmp, not '{1}'",
     "--format: png или bmp, а не «{1}»"},
    {Msg::kNoRawFile, "no raw file given", "не задан файл RAW"},
    {Msg::kStdoutTakesOne, "'-o -' takes one raw file only",
     "«-o -» принимает только один файл RAW"},
    {Msg::kStdinAlone, "'-' reads one raw file from standard input: give it alone",
     "«-» читает один файл RAW из стандартного ввода: задайте его один"},
    {Msg::kFormatDisagrees, "--format disagrees with the extension of '{1}'",
     "--format не совпадает с расширением «{1}»"},
    {Msg::kOutputNotFolder, "with several raw files -o names a folder, and '{1}' is none",
     "при нескольких файлах RAW -o задаёт папку, а «{1}» не папка"},
    {Msg::kSameFileTwice, "-o and --raw both name {1}: the picture would replace the phone's file",
     "-o и --raw называют один файл {1}: картинка заменила бы файл телефона"},
    {Msg::kSameNamesTwice,
     "-o '{1}' and --raw '{2}' give the same name for capture {3}: the picture would replace "
     "the phone's file",
     "-o «{1}» и --raw «{2}» дают одно имя снимку {3}: картинка заменила бы файл телефона"},
    {Msg::kNoPort, "no port: give --port or set ComPort in {1}",
     "не задан порт: укажите --port или ComPort в {1}"},
    {Msg::kNoPortGiven, "no port: give --port", "не задан порт: укажите --port"},
    {Msg::kNoPortOneLine,
     "no port: the lines of {1} end in CR alone, so it reads as one line that sets no key; end "
     "them in CR LF or LF, or give --port",
     "не задан порт: строки {1} кончаются одним CR, и он читается одной строкой без ключей; "
     "закончите их CR LF или LF или укажите --port"},
    {Msg::kCannotReadSettings, "cannot read {1}: {2}", "не могу прочитать {1}: {2}"},
    {Msg::kNoPortOpensNow, "no serial port can be opened now",
     "сейчас не открывается ни один последовательный порт"},
    {Msg::kPortsThatOpen, "ports that can be opened now:", "порты, которые сейчас открываются:"},
    {Msg::kBadCount, "--count needs a whole number of captures, 0 or more",
     "--count: нужно целое число снимков, 0 или больше"},
    {Msg::kBadInterval, "--interval needs a time in seconds, such as 2 or 0.5",
     "--interval: нужно время в секундах, например 2 или 0.5"},
    {Msg::kIntervalNeedsCount,
     "--interval spaces the captures of a series: give --count with a number other than 1",
     "--interval разносит снимки серии: укажите --count с числом, отличным от 1"},
    {Msg::kBadScale, "--scale needs a whole number from 1 to 8",
     "--scale: нужно целое число от 1 до 8"},
    {Msg::kSeriesNoField,
     "with --count other than 1 each name needs one number field such as %03d "
     "(menu-%03d.png), and '{1}' has none",
     "при --count, отличном от 1, каждому имени нужно одно поле номера, например "
     "%03d (menu-%03d.png), а в «{1}» его нет"},
    // Counted by {2}: "2 fields", "2 поля", "5 полей".
    {Msg::kSeriesFields,
     Counted("with --count other than 1 each name needs one number field such as %03d "
             "(menu-%03d.png), and '{1}' has {2}",
             "with --count other than 1 each name needs one number field such as %03d "
             "(menu-%03d.png), and '{1}' has {2}"),
     Counted("при --count, отличном от 1, каждому имени нужно одно поле номера, например "
             "%03d (menu-%03d.png), а в «{1}» {2} поле",
             "при --count, отличном от 1, каждому имени нужно одно поле номера, например "
             "%03d (menu-%03d.png), а в «{1}» {2} поля",
             "при --count, отличном от 1, каждому имени нужно одно поле номера, например "
             "%03d (menu-%03d.png), а в «{1}» {2} полей")},
    {Msg::kSeriesBadPercent,
     "'{1}' has a '%' that begins no number field such as %03d; write '%%' for a '%' itself",
     "в «{1}» есть «%», с которого не начинается поле номера вроде %03d; сам «%» пишется как "
     "«%%»"},
    {Msg::kSeriesNotToStdout,
     "'-o -' takes one picture only: a series needs -o with a number field, or a folder",
     "«-o -» принимает только одну картинку: серии нужен -o с полем номера или папка"},
    {Msg::kProbeOnlyOptions, "--baud, --only and port names go with --probe alone",
     "--baud, --only и имена портов задаются только вместе с --probe"},
    {Msg::kOnlyNeedsPorts, "--only needs the ports to probe", "--only: нужны порты для пробы"},
    {Msg::kProbeNeedsNames, "--probe needs port names, not an empty one",
     "--probe: нужны имена портов, а не пустое"},
    // Files.
    {Msg::kCannotEncode, "cannot make the picture: {1}", "не могу построить картинку: {1}"},
    {Msg::kAllNumberedNamesTaken, "cannot write {1}: every numbered name up to -{2} is taken",
     "не могу записать {1}: все имена с номерами до -{2} заняты"},
    {Msg::kFolderNotWritable, "{1}: cannot write into {2}: {3}", "{1}: не могу писать в {2}: {3}"},
    {Msg::kCurrentFolderNotWritable, "cannot write into the current folder {1}: {2}",
     "не могу писать в текущую папку {1}: {2}"},
    {Msg::kStdoutIsTerminal, "standard output is a terminal: redirect it, or give -o FILE",
     "стандартный вывод — терминал: перенаправьте его или укажите -o ФАЙЛ"},
    {Msg::kStdoutClosed, "standard output is closed: open it, or give -o FILE",
     "стандартный вывод закрыт: откройте его или укажите -o ФАЙЛ"},
    {Msg::kStdoutNotBinary, "cannot switch standard output to binary",
     "не могу перевести стандартный вывод в двоичный режим"},
    {Msg::kCannotWriteStdout, "cannot write the picture to standard output: {1}",
     "не могу записать картинку в стандартный вывод: {1}"},
    {Msg::kCannotWritePath, "cannot write the path of what was written to standard output: {1}",
     "не могу вывести путь записанного в стандартный вывод: {1}"},
    {Msg::kCannotOpenRaw, "cannot open the file: {1}", "не могу открыть файл: {1}"},
    {Msg::kIsAPicture, "this is a {1} picture, not a raw screen file",
     "это картинка {1}, а не файл RAW экрана"},
    {Msg::kWouldReplaceItself, "its picture would replace it; give -o",
     "его картинка заменила бы его самого; укажите -o"},
    {Msg::kPictureOfAnother, "{1} is already the picture of another file",
     "{1} уже картинка другого файла"},
    {Msg::kWarning, "warning: ", "предупреждение: "},
    {Msg::kStandardInput, "standard input", "стандартный ввод"},
    // Where a value came from.
    {Msg::kFromSettings, "{1} in {2}", "{1} в {2}"},
    {Msg::kBitsASecond, "{1} bit/s", "{1} бит/с"},
    // The capture.
    {Msg::kCannotOpenPort, "cannot open {1}: {2}", "не могу открыть {1}: {2}"},
    {Msg::kJoinGroup,
     "{1} may be opened by the group '{2}': join it (sudo usermod -aG {2} $USER), then log "
     "in again",
     "{1} могут открывать члены группы «{2}»: вступите в неё (sudo usermod -aG {2} $USER) и "
     "войдите в систему заново"},
    {Msg::kNoAnswerTo, "no answer from the phone to {1} within {2} s",
     "телефон не ответил на {1} за {2} с"},
    {Msg::kNothingCameBack,
     "nothing at all came back on {1}: the phone may be off or not on this port, the cable "
     "loose, or the phone set to another line speed than {2}",
     "от {1} не пришло вообще ничего: телефон может быть выключен или не на этом порту, "
     "кабель не вставлен, или скорость телефона не {2}"},
    {Msg::kNoOkTo, "no OK from the phone to {1} within {2} s",
     "телефон не подтвердил {1} за {2} с"},
    {Msg::kNoEchoOf, "the phone did not echo {1}", "телефон не повторил команду {1}"},
    {Msg::kRefusedDir, "the phone refused the directory {1}: {2}",
     "телефон отказался перейти в каталог {1}: {2}"},
    // Counted by {2}: "из 1 байта", "из 2 байт".
    {Msg::kFileArrivedPart,
     Counted("the phone's file arrived {1} of {2} byte",
             "the phone's file arrived {1} of {2} bytes"),
     Counted("файл телефона пришёл не весь: {1} из {2} байта",
             "файл телефона пришёл не весь: {1} из {2} байт",
             "файл телефона пришёл не весь: {1} из {2} байт")},
    {Msg::kTransferTooLong,
     Counted("the phone's file did not come in the time and bytes its size allows: {1} of {2} "
             "byte",
             "the phone's file did not come in the time and bytes its size allows: {1} of {2} "
             "bytes"),
     Counted("файл телефона не пришёл за время и объём, которые позволяет его размер: {1} из {2} "
             "байта",
             "файл телефона не пришёл за время и объём, которые позволяет его размер: {1} из {2} "
             "байт",
             "файл телефона не пришёл за время и объём, которые позволяет его размер: {1} из {2} "
             "байт")},
    {Msg::kDeleteUnconfirmed,
     "the phone did not confirm the deletion of {1}: its copy may still be there",
     "телефон не подтвердил удаление {1}: копия может остаться в телефоне"},
    {Msg::kCaptureStopped, "the capture was stopped; the phone keeps {1}",
     "снимок остановлен; {1} остался в телефоне"},
    {Msg::kStoppedRawOnly, "stopped while the picture was written: {1} is kept, the picture is not",
     "остановлено при записи картинки: {1} сохранён, картинка нет"},
    {Msg::kPictureToStdout, "Picture written to standard output.",
     "Снимок выведен в стандартный вывод."},
    {Msg::kCaptureFailed, "capture failed", "снимок не удался"},
    // The port probe and the port list.
    {Msg::kSkippedPort, "skipped {1}: {2}", "пропущен {1}: {2}"},
    {Msg::kPortChosen, "a phone answers on {1}; capturing from it",
     "телефон отвечает на {1}; снимаю с него"},
    {Msg::kNoPhoneAnswers, "no phone answers 'AT' with 'OK' on any port; name one with --port",
     "ни на одном порту телефон не ответил на «AT» строкой «OK»; укажите порт в --port"},
    {Msg::kNoPhoneOnPorts, "no phone answers 'AT' with 'OK' on any port",
     "ни на одном порту телефон не ответил на «AT» строкой «OK»"},
    {Msg::kPortTriedSilent, "  {1}: nothing came back", "  {1}: не пришло ничего"},
    {Msg::kPortTriedAnswer, "  {1}: answered '{2}'", "  {1}: ответил «{2}»"},
    {Msg::kNoPortTried, "no phone answers: there is no port to try; name one with --port",
     "телефон не отвечает: нет ни одного порта для пробы; укажите порт в --port"},
    {Msg::kPortWithoutAccess, "{1} is there, but cannot be opened: {2}",
     "{1} есть, но не открывается: {2}"},
    // A series.
    {Msg::kCaptureOfSeries, "capture {1} of {2}", "снимок {1} из {2}"},
    {Msg::kCaptureOfEndless, "capture {1}", "снимок {1}"},
    {Msg::kSeriesInterrupted, "series interrupted", "серия прервана"},
    // Counted by {1}: "серия из 1 снимка", "из 5 снимков".
    {Msg::kSeriesOf, Counted("series of {1}: ", "series of {1}: "),
     Counted("серия из {1} снимка: ", "серия из {1} снимков: ", "серия из {1} снимков: ")},
    {Msg::kSeriesEndless, "series without end: ", "серия без конца: "},
    {Msg::kSeriesCounts, "{1} done, {2} failed", "удалось {1}, не удалось {2}"},
    {Msg::kSeriesStopped, ", {1} stopped", ", остановлено {1}"},
    {Msg::kSeriesRate, ", {1} s a capture", ", {1} с на снимок"},
    // The progress line.
    {Msg::kRateUnit, "KB/s", "КБ/с"},
    {Msg::kTimeLeft, "left", "осталось"},
};
// The compiler runs this check, so a table that IsComplete rejects gives no program at all, rather
// than a wrong text on the day a rare message is wanted. For that kMessages has to stay constexpr
// and each row a constant expression: a text known only at run time, such as the path of the
// settings file, cannot stand in a row and comes in through a placeholder, as {1} does in kNoPort.
// The check is given the table and nothing else. The calls of Text are out of its sight, so a row
// that gains a {2} needs its callers changed by hand.
static_assert(text::IsComplete(kMessages));

// The language that the Text overloads below go by, directly or through one another. The
// initializer is a constant, so the value is in place before any code runs: a text asked for ahead
// of SetLanguage, even while globals are being constructed, comes out in English. No lock guards
// it, so the choice has to be made before a second thread may ask for a text; main makes it once,
// near its start. The unnamed namespace keeps the variable to this file, which leaves SetLanguage
// as the one way to change it and CurrentLanguage as the way to read it from elsewhere.
Language current = Language::kEnglish;

}  // namespace

// Decides the language of texts asked for from now on; a string filled in earlier stays as it was.
// So the call belongs before the first text. main makes it with the result of
// LanguageOfEnvironment, ahead of ParseCommandLine, whose usage errors carry a message that is
// ready to print, and ahead of the help. A call in the middle of a run would leave two languages
// in one output. As an example, Text(Msg::kWarning) gives 'warning: ' at first and
// 'предупреждение: ' after SetLanguage(Language::kRussian).
void SetLanguage(Language language) {
  // One assignment serves both kinds of id, since the Msg overloads pass current to Lookup and the
  // FrameText overload passes it to zorvik::Text. They read it afresh at each call and store no
  // text of their own, so nothing has to be rebuilt or dropped here when the language changes.
  current = language;
  // The language is recorded twice, in current and through SetLanguageInUse, and this line keeps
  // the two equal. Without it, code that goes by the language in use could answer in one language
  // while the texts here come in the other, for instance a Russian kCannotOpenPort around an
  // English reason in its {2}. For the same reason the command line should change its language
  // through SetLanguage: a call of SetLanguageInUse alone does not reach current, and Text would
  // go on in the old language.
  SetLanguageInUse(language);
}

// Serves code that has to choose by language itself instead of asking for an id. It answers from
// current, the value that Text uses, so a choice made by it agrees with the messages around it.
// The answer is a copy: a caller that stores it does not notice a later SetLanguage, so it is
// better asked for again than kept. Before SetLanguage has been called it is Language::kEnglish,
// which looks the same as English chosen on purpose; a caller cannot tell from it whether the
// choice has been made.
Language CurrentLanguage() { return current; }

// Gives the text as the table holds it, placeholders included: for kUnknownOption that is "unknown
// option '{1}'", and the overload with values starts from there. Show the result directly only for
// a row without placeholders, such as kNoCommand or kPressAKey. kCaptureHelp is not one of those,
// for all its length, because the port named as an example in it is {1}. Rows made with Counted,
// such as kSeriesFields, hold several forms and belong to the overload that takes a count. The
// result is a view, so it is made a std::string before + joins it to another, as main does with
// kPressAKey.
std::string_view Text(Msg msg) { return text::Lookup(kMessages, msg, current); }

// The first value goes in for {1}, the second for {2}, and a text may use one more than once.
// Text(Msg::kJoinGroup, {"/dev/ttyUSB0", "dialout"}) names the port at its start and the group
// twice, in "the group 'dialout'" and in 'usermod -aG dialout'. Numbers have to come as text
// already: {"115200"} for kBitsASecond gives '115200 bit/s'. The list and its views are needed
// only during the call, so a caller may pass temporary strings; the result is a string that owns
// its characters and can be kept, as ShowUsageError does by adding it to a longer one.
std::string Text(Msg msg, std::initializer_list<std::string_view> values) {
  // With one argument Text means the overload above, so the language is chosen first and the
  // values go into whichever text that gave. The values themselves are not translated. A command's
  // name or a path can be passed as it is, but where a value is made of words, the caller has to
  // fetch those in the right language before passing them, or an English phrase ends up in a
  // Russian sentence.
  return FillIn(Text(msg), values);
}

// For rows made with Counted, where the noun changes with a number. The count only picks the form;
// to be seen in the text it must also be among the values, so a caller gives it twice.
// Text(Msg::kFileArrivedPart, 154880, {"4096", "154880"}) gives 'the phone's file arrived 4096 of
// 154880 bytes', and a count of 1 with {"0", "1"} ends in '0 of 1 byte'. The count must be the
// number that the noun follows: there it is the whole size in {2}, not the part that arrived,
// while for kSeriesOf it is {1}.
std::string Text(Msg msg, std::uint64_t count, std::initializer_list<std::string_view> values) {
  // The count goes to Lookup and not to FillIn, so nothing here compares it with the number
  // written in values; a count of 1 beside "5" would put the singular next to a 5. It has to be
  // passed to Lookup directly, because Text(msg) has no parameter for it and could not choose
  // among the forms. Being unsigned, it needs a number that is 0 or more: an int of -1 would
  // arrive as the largest 64-bit value and be counted as that.
  return FillIn(text::Lookup(kMessages, msg, current, count), values);
}

// FrameText ids are not rows of kMessages: their texts come from zorvik::Text, and the
// static_assert above says nothing about them. What this overload adds is current, so that a
// caller in the command line gets both kinds of text in one language without naming it. The
// qualifier matters: inside zorvik::cli the overloads of this file hide the outer Text from
// ordinary lookup, and zorvik:: says plainly that the outer function is meant and not one of
// these. As with a Msg, placeholders are still in the text that comes back.
std::string_view Text(FrameText id) { return zorvik::Text(id, current); }

// The counterpart for FrameText of the Msg overload with values, under the same rule: the first
// value is {1}, the second {2}, each already turned into text. The type of the id alone decides
// between the two, so a caller writes the same call for either kind, and a text that moves from
// one set of ids to the other needs only its id changed. No overload here takes a FrameText
// together with a count, so a text whose noun changes with a number is at home in kMessages, as a
// Counted row.
std::string Text(FrameText id, std::initializer_list<std::string_view> values) {
  // An id of type FrameText leads to the overload just above, which supplies current; calling
  // zorvik::Text here as well would be a second place to keep in step with the language. FillIn is
  // the same function that fills the Msg texts, so placeholders are written alike in both sets.
  // Its result is returned as a string and not as a view, since a view of the filled text would
  // outlive the characters it points to.
  return FillIn(Text(id), values);
}

}  // namespace zorvik::cli
