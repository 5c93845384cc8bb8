/*
 * Turns road text into steps and settings, a line at a time. A line is split into tokens, its
 * leading words choose a step kind, the rest are read as that kind's arguments, and the kind's
 * role decides whether the step is kept, applied to the settings or replaced by another file's
 * steps. One reader carries the stack of open files, the road so far and the first error through
 * nested files, so steps land in playing order. A fault returns false through every level and
 * leaves the stacks as they stood, so a reader is done with after it.
 */
#include "Road.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "RoadSteps.h"

namespace {

// Road files played within road files, at most this deep (a cycle is caught before).
constexpr std::size_t kMaxDepth = 16;

// The flag keeps a quoted text from passing as a step word, and lets an empty quoted text still
// count as an argument.
struct Token {
    std::string text;
    bool quoted;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words and quoted texts of a line, up to its comment; false with `error` set.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        // Tested where a token would begin, so a `#` inside a word such as `a#b` belongs to the
        // word and one inside quotes to the text.
        if (line[at] == '#') {
            return true;
        }
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                error = "a text is not closed with \"";
                return false;
            }
            tokens.push_back({line.substr(at + 1, close - at - 1), true});
            at = close + 1;
        } else {
            const std::size_t start = at;
            while (at < line.size() && !isBlank(line[at]) && line[at] != '"') {
                ++at;
            }
            tokens.push_back({line.substr(start, at - start), false});
        }
        // For `ab"cd"` the word ends at the quote, which is no blank, so the line is refused
        // instead of read as two arguments.
        if (at < line.size() && !isBlank(line[at])) {
            error = "a text in quotes stands apart from the words around it";
            return false;
        }
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `folderOf` keeps the slash, so "roads/login.road" and "start.road" give "roads/start.road"; a
// path without a slash gives the name alone.
std::string beside(const std::string& path, const std::string& name) {
    return !name.empty() && name[0] == '/' ? name : folderOf(path) + name;
}

std::string lineOf(const std::vector<Token>& tokens) {
    std::string line;
    for (const Token& token : tokens) {
        line += (line.empty() ? "" : " ") + (token.quoted ? "\"" + token.text + "\"" : token.text);
    }
    return line;
}

class RoadReader {
public:
    explicit RoadReader(const RoadFileReader& readFile) : readFile_(readFile) {}

    bool read(const std::string& text, const std::string& path, const std::string& shownName) {
        files_.push_back(path);
        shownNames_.push_back(shownName);
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (!readLine(line, path, shownName + ":" + std::to_string(number))) {
                return false;
            }
        }
        files_.pop_back();
        shownNames_.pop_back();
        return true;
    }

    // `context` starts the error when the file cannot be read (the step that plays it).
    bool readFile(const std::string& path, const std::string& shownName, const std::string& context) {
        // Paths are compared as written. A file that plays itself as "./a.road" grows a longer
        // path at each turn, and the depth limit below ends that cycle.
        if (std::find(files_.begin(), files_.end(), path) != files_.end()) {
            return fail(context + "road files play each other in a cycle: " + chain(shownName));
        }
        if (files_.size() >= kMaxDepth) {
            return fail(context + "road files play each other deeper than " + std::to_string(kMaxDepth) + ": " +
                        chain(shownName));
        }
        std::string text;
        if (!readFile_(path, text)) {
            return fail(context + "cannot read the road file \"" + shownName + "\"");
        }
        return read(text, path, shownName);
    }

    Road& road() { return road_; }
    const std::string& error() const { return error_; }

private:
    bool readLine(const std::string& line, const std::string& path, const std::string& where) {
        std::vector<Token> tokens;
        std::string problem;
        if (!tokenize(line, tokens, problem)) {
            return fail(where + ": " + problem);
        }
        if (tokens.empty()) {
            return true;
        }
        std::vector<std::string> words;
        for (const Token& token : tokens) {
            // Quoted tokens become empty strings here, which no step word equals, so `"wait"` in
            // quotes is never taken for a step.
            words.push_back(token.quoted ? std::string() : token.text);
        }
        std::size_t wordCount = 0;
        const StepKind* const kind = findStepKind(words, wordCount);
        if (kind == nullptr) {
            return fail(where + ": unknown step \"" + tokens[0].text + "\"; a step is one of: " + stepForms());
        }
        RoadStep step;
        step.kind = kind;
        step.where = where;
        step.line = lineOf(tokens);
        // Tokens past the step's words must match its arguments one for one: `wait 5 seconds`
        // leaves two tokens after one word.
        if (tokens.size() - wordCount != kind->args.size()) {
            return fail(where + ": \"" + kind->words + "\" takes " + std::to_string(kind->args.size()) +
                        " argument(s): " + step.line);
        }
        for (std::size_t i = 0; i < kind->args.size(); ++i) {
            const Token& token = tokens[wordCount + i];
            StepArg arg;
            if (!readArg(kind->args[i], token.text, token.quoted, arg, problem)) {
                return fail(where + ": " + problem);
            }
            step.args.push_back(std::move(arg));
        }
        switch (kind->role) {
            case StepRole::Plays:
                road_.steps.push_back(std::move(step));
                return true;
            case StepRole::Sets:
                // Settings take effect while reading and never become steps, so where they stand
                // among the steps does not matter.
                return kind->set(road_.settings, step, problem) || fail(where + ": " + problem);
            case StepRole::Includes:
                return include(step, path);
        }
        return true;
    }

    bool include(const RoadStep& step, const std::string& path) {
        const std::string& name = step.args.at(0).word;
        // The path to open and the name to show are resolved separately, each beside its own
        // parent, so errors keep the machine's folders out.
        return readFile(beside(path, name), beside(shownNames_.back(), name), step.where + ": ");
    }

    std::string chain(const std::string& last) const {
        std::string text;
        for (const std::string& name : shownNames_) {
            text += name + " -> ";
        }
        return text + last;
    }

    bool fail(const std::string& error) {
        // The first error is the one kept; a later call cannot replace it.
        if (error_.empty()) {
            error_ = error;
        }
        return false;
    }

    // Held by reference, so the function must outlive the reader; both entry points below keep it
    // alive until they return.
    const RoadFileReader& readFile_;
    std::vector<std::string> files_;  // the files being read, outermost first
    std::vector<std::string> shownNames_;
    Road road_;
    std::string error_;
};

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // An empty file is no failure: the copy marks `contents` as failed but not `in`, so the text
    // is empty and the result true.
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return !in.bad();
}

RoadLoad finish(RoadReader& reader, bool ok) {
    RoadLoad load;
    load.ok = ok;
    if (ok) {
        load.road = std::move(reader.road());
    } else {
        load.error = reader.error();
    }
    return load;
}

}  // namespace

RoadLoad parseRoad(const std::string& text, const std::string& path, const std::string& shownName,
                   const RoadFileReader& readFile) {
    RoadReader reader(readFile);
    const bool ok = reader.read(text, path, shownName);
    return finish(reader, ok);
}

RoadLoad loadRoadFiles(const std::vector<RoadSource>& files) {
    const RoadFileReader readFile = readWholeFile;
    RoadReader reader(readFile);
    bool ok = true;
    for (const RoadSource& file : files) {
        // After a failure the remaining files are not opened. After a success the stack is empty
        // again, so the same file may be listed twice.
        ok = ok && reader.readFile(file.path, file.shownName, "");
    }
    return finish(reader, ok);
}
