#include "ActiveFile.h"

namespace viewer {

ActiveFile<char>::ActiveFile(const std::wstring& path)
    : descriptor_(new Descriptor), indexer_(path, descriptor_), reader_(path, descriptor_),
      size_(reader_.Call(&Reader::Size))
{
}

ActiveFile<char>::~ActiveFile()
{
    // The indexer's thread is joined when it goes: it must not go on to the end of the file.
    descriptor_->RequestStop();
}

uint64_t ActiveFile<char>::RowCount(uint64_t columns) { return descriptor_->RowCount(columns); }

uint64_t ActiveFile<char>::LineCount() { return descriptor_->LineCount(); }

void ActiveFile<char>::StartIndexing()
{
    if (size_ == 0 || started_) return;
    started_ = true;
    // Set here rather than when the job begins, so that a viewer asking at once does not take
    // an index that has not started for a finished one.
    descriptor_->SetIndexing(true);
    indexer_.Post(&Reader::BuildIndex);
}

std::wstring ActiveFile<char>::GetText(int rowDelta, unsigned rowCount, unsigned columns)
{
    return reader_.Call(&Reader::GetText, rowDelta, rowCount, columns);
}

std::wstring ActiveFile<char>::GetLines(int lineDelta, unsigned lineCount)
{
    return reader_.Call(&Reader::GetLines, lineDelta, lineCount);
}

void ActiveFile<char>::RequestStop() { descriptor_->RequestStop(); }

bool ActiveFile<char>::IsIndexing() { return descriptor_->IsIndexing(); }

uint64_t ActiveFile<char>::RowOfPosition(unsigned columns)
{
    return reader_.Call(&Reader::RowOfPosition, columns);
}

} // namespace viewer
