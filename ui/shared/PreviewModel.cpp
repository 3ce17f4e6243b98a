// SPDX-License-Identifier: MIT
#include "PreviewModel.h"

#include <algorithm>

#include "WindowMessages.h"
#include "vyx/encodings.h"
#include "vyx/messages.h"

namespace vyxui {

namespace {

// The encodings offered after "авто", in the library's stable order.
const std::vector<vyx::TextEncoding>& namedEncodings() {
    static const std::vector<vyx::TextEncoding> encodings = [] {
        std::vector<vyx::TextEncoding> list;
        for (const std::string& name : vyx::encodingNames()) {
            vyx::TextEncoding encoding = vyx::TextEncoding::Automatic;
            if (vyx::encodingFromName(name, encoding)) {
                list.push_back(encoding);
            }
        }
        return list;
    }();
    return encodings;
}

// The encoding a preview read its list in, as people write it.
std::string readEncoding(const vyx::ListPreview& preview) {
    return preview.encoding == vyx::TextEncoding::Automatic ? preview.codePageName
                                                            : encodingTitle(preview.encoding);
}

// The sides' columns, from 1: the first two that the reading does not drop.
std::size_t sideColumn(const vyx::ListPreview& preview, std::size_t side) {
    std::size_t column = 0;
    for (std::size_t seen = 0; seen <= side;) {
        ++column;
        if (std::find(preview.droppedColumns.begin(), preview.droppedColumns.end(), column) ==
            preview.droppedColumns.end()) {
            ++seen;
        }
    }
    return column;
}

constexpr const char* kPlainFormat = "простой список";

}  // namespace

void PreviewModel::load(const std::string& path, const vyx::ConversionOptions& options) {
    const bool samePath = path == path_ && automaticKnown_;
    path_ = path;
    options_ = options;
    preview_ = vyx::previewFile(path, options, kPreviewCards);
    const bool encodingChosen = options.encoding != vyx::TextEncoding::Automatic;
    const bool formatChosen = options.format != vyx::ListFormat::Automatic;
    if (!encodingChosen) {
        automaticEncoding_ = automaticEncoding();
    }
    if (!formatChosen) {
        automaticFormat_ = preview_.status.ok() ? dialectTitle(preview_.dialect) : std::string();
    }
    if ((encodingChosen || formatChosen) && !samePath) {
        // "авто" still names what automatic would choose, though another choice is made.
        vyx::ConversionOptions automatic = options;
        automatic.encoding = vyx::TextEncoding::Automatic;
        automatic.format = vyx::ListFormat::Automatic;
        PreviewModel look;
        look.load(path, automatic);
        if (encodingChosen) {
            automaticEncoding_ = look.automaticEncoding_;
        }
        if (formatChosen) {
            automaticFormat_ = look.automaticFormat_;
        }
    }
    automaticKnown_ = true;
}

std::string PreviewModel::automaticEncoding() const {
    if (!preview_.status.ok()) {
        return {};
    }
    const std::string name = readEncoding(preview_);
    if (preview_.encodingSource == vyx::EncodingSource::Mark) {
        return name + ", по метке";
    }
    if (preview_.report.codePageLines != 0) {
        return "UTF-8 и строки в " + name;
    }
    return name;
}

std::string PreviewModel::automaticChoice() const {
    return automaticEncoding_.empty() ? std::string("авто") : "авто (" + automaticEncoding_ + ")";
}

std::string PreviewModel::errorText() const {
    return windowErrorText(preview_.status);
}

PreviewDecision PreviewModel::encoding() const {
    std::string value;
    if (options_.encoding == vyx::TextEncoding::Automatic) {
        value = automaticChoice();
    } else if (preview_.encodingSource == vyx::EncodingSource::Mark) {
        // A byte-order mark decides over any choice.
        value = readEncoding(preview_) + ", по метке";
    } else {
        value = encodingTitle(options_.encoding);
    }
    return {"Кодировка:", value};
}

PreviewDecision PreviewModel::format() const {
    return {"Формат:", formatChoices()[formatIndex(options_.format)]};
}

std::vector<std::string> PreviewModel::formatChoices() const {
    return {automaticFormat_.empty() ? std::string("авто") : "авто (" + automaticFormat_ + ")",
            kPlainFormat};
}

vyx::ListFormat PreviewModel::formatAt(std::size_t index) {
    return index == 1 ? vyx::ListFormat::Plain : vyx::ListFormat::Automatic;
}

std::size_t PreviewModel::formatIndex(vyx::ListFormat format) {
    return format == vyx::ListFormat::Plain ? 1 : 0;
}

PreviewDecision PreviewModel::separator() const {
    std::string value = preview_.separator == ','   ? "запятая"
                        : preview_.separator == ';' ? "точка с запятой"
                                                    : "табуляция";
    if (preview_.quoted) {
        value += ", ячейки в кавычках";
    }
    return {"Разделитель:", value};
}

PreviewDecision PreviewModel::firstLine() const {
    std::string value = preview_.firstLineIsName ? "имя картотеки" : "карточка";
    if (preview_.headerLines != 0) {
        // Anki's header lines come before the list's first line proper.
        value =
            "после заголовка Anki (строк: " + std::to_string(preview_.headerLines) + ") — " + value;
    }
    return {"Первая строка:", value};
}

PreviewDecision PreviewModel::wordColumn() const {
    return {"Столбец слова:", std::to_string(sideColumn(preview_, 0))};
}

PreviewDecision PreviewModel::translationColumn() const {
    return {"Столбец перевода:", std::to_string(sideColumn(preview_, 1))};
}

PreviewDecision PreviewModel::html() const {
    return {"HTML:", preview_.html ? "теги убираются" : "нет"};
}

PreviewDecision PreviewModel::cards() const {
    const std::size_t shown = preview_.cards.size();
    std::string value;
    if (preview_.wholeList) {
        value = shown == 0 ? "нет" : "все " + std::to_string(shown);
    } else {
        value = "первые " + std::to_string(shown) + ", в списке их больше";
    }
    return {"Карточки:", value};
}

std::vector<std::string> PreviewModel::encodingChoices() const {
    std::vector<std::string> choices{automaticChoice()};
    for (const vyx::TextEncoding encoding : namedEncodings()) {
        choices.push_back(encodingTitle(encoding));
    }
    return choices;
}

vyx::TextEncoding PreviewModel::encodingAt(std::size_t index) {
    const std::vector<vyx::TextEncoding>& named = namedEncodings();
    return index == 0 || index > named.size() ? vyx::TextEncoding::Automatic : named[index - 1];
}

std::size_t PreviewModel::encodingIndex(vyx::TextEncoding encoding) {
    const std::vector<vyx::TextEncoding>& named = namedEncodings();
    const auto found = std::find(named.begin(), named.end(), encoding);
    return found == named.end() ? 0 : static_cast<std::size_t>(found - named.begin()) + 1;
}

std::string PreviewModel::columnHeader(std::size_t column) {
    return column == 0 ? "Первая сторона" : "Вторая сторона";
}

const std::string& PreviewModel::cell(std::size_t row, std::size_t column) const {
    const vyx::PreviewCard& card = preview_.cards[row];
    const bool wordFirst = options_.order == vyx::SideOrder::Normal;
    return (column == 0) == wordFirst ? card.word : card.translation;
}

}  // namespace vyxui
