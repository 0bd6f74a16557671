#pragma once

// A progress bar on stderr while the frames render, drawn only when stderr is
// a terminal, so that logs and pipes stay clean; cleared when done.

class Progress {
public:
    explicit Progress(int total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Show(int done);

private:
    int total_;
    bool terminal_;
};
