// Settings files written by hand, as earlier releases of the program left them.
#pragma once

#include <string>

namespace fixtures {

// A complete settings file of archive version 4, with no member at its default.
inline std::string OldVersionSettings() {
    // Each settings group is one element under root, and each member of a group holds a value
    // element. Boost serialization writes class_id and tracking_level only at the first object of
    // each type, so later members such as topPos carry none and loading must accept both forms.
    // One value holds the entities &lt; &amp; &quot; &apos;, so loading must unescape them.
    // Collections carry a count, and some also an item_version. posOpenDlg, posAddDlg and
    // posSplitDlg have a count of zero, and posExtractDlg holds a negative item.
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="4">
<root class_id="0" tracking_level="0" version="0">
	<general class_id="1" tracking_level="0" version="0">
		<autocheckForUpdates class_id="2" tracking_level="0" version="0"><value>0</value></autocheckForUpdates>
		<longOperationsAudioAlert class_id="3" tracking_level="0" version="0"><value>1</value></longOperationsAudioAlert>
	</general>
	<view class_id="4" tracking_level="0" version="0">
		<leftPos class_id="5" tracking_level="0" version="0"><value>10</value></leftPos>
		<topPos><value>20</value></topPos>
		<rightPos class_id="6" tracking_level="0" version="0"><value>300</value></rightPos>
		<bottomPos class_id="7" tracking_level="0" version="0"><value>400</value></bottomPos>
		<uShowCmd class_id="8" tracking_level="0" version="0"><value>3</value></uShowCmd>
		<uFlags class_id="9" tracking_level="0" version="0"><value>2</value></uFlags>
		<toolbarView class_id="10" tracking_level="0" version="0"><value>1</value></toolbarView>
		<isToolbarTextShown><value>0</value></isToolbarTextShown>
		<isMainMenuShown><value>0</value></isMainMenuShown>
		<isStatusBarShown><value>0</value></isStatusBarShown>
		<styleView class_id="11" tracking_level="0" version="0"><value>2</value></styleView>
		<listViewMode class_id="12" tracking_level="0" version="0"><value>4</value></listViewMode>
		<orderArray class_id="13" tracking_level="0" version="0">
			<value class_id="14" tracking_level="0" version="0">
				<count>3</count><item_version>0</item_version><item>8</item><item>0</item><item>3</item>
			</value>
		</orderArray>
		<columnsVisibility class_id="15" tracking_level="0" version="0">
			<value><count>2</count><item>0</item><item>1</item></value>
		</columnsVisibility>
		<columnsSortOrders><value><count>1</count><item>0</item></value></columnsSortOrders>
		<columnSizes class_id="17" tracking_level="0" version="0">
			<value class_id="18" tracking_level="0" version="0">
				<count>2</count><item_version>0</item_version>
				<item class_id="19" tracking_level="0" version="0"><first>0</first><second>321</second></item>
				<item><first>8</first><second>12</second></item>
			</value>
		</columnSizes>
		<simpleViewPathVisibility><value>0</value></simpleViewPathVisibility>
		<folderViewPathVisibility><value>1</value></folderViewPathVisibility>
		<useDirFromRootNames><value>0</value></useDirFromRootNames>
		<sortedBy class_id="20" tracking_level="0" version="0"><value>3</value></sortedBy>
		<savedSort><value>5</value></savedSort>
		<isSaveSort class_id="21" tracking_level="0" version="0"><value>0</value></isSaveSort>
		<sortAscending><value>0</value></sortAscending>
		<showAlternateRows><value>1</value></showAlternateRows>
		<splitSizeIndex class_id="22" tracking_level="0" version="0"><value>7</value></splitSizeIndex>
		<splitOtherSize class_id="23" tracking_level="0" version="0"><value>1&lt;2 &amp; &quot;3&apos;</value></splitOtherSize>
		<splitSizeIn class_id="24" tracking_level="0" version="0"><value>3</value></splitSizeIn>
		<splitterPos class_id="25" tracking_level="0" version="0"><value>150</value></splitterPos>
		<showWatermark><value>0</value></showWatermark>
		<fullRowSelect><value>1</value></fullRowSelect>
	</view>
	<folders class_id="26" tracking_level="0" version="0">
		<temporaryFolder><value>D:\scratch</value></temporaryFolder>
		<lastNewFolder class_id="27" tracking_level="0" version="0"><value>C:\new</value></lastNewFolder>
		<lastOpenFolder><value>C:\open</value></lastOpenFolder>
		<lastAddFolder><value>C:\add</value></lastAddFolder>
	</folders>
	<archiver class_id="28" tracking_level="0" version="0">
		<encryption class_id="29" tracking_level="0" version="0"><value>1</value></encryption>
		<dllsFolder><value>C:\Ravo/Formats/</value></dllsFolder>
		<compressionMethod class_id="30" tracking_level="0" version="0">
			<value class_id="31" tracking_level="0" version="0">
				<count>1</count><item_version>0</item_version>
				<item class_id="32" tracking_level="0" version="0">
					<first>7z</first>
					<second class_id="33" tracking_level="0" version="0"><first>LZMA2</first><second>5</second></second>
				</item>
			</value>
		</compressionMethod>
		<advSettings class_id="34" tracking_level="0" version="0"><value>63</value></advSettings>
		<addMode class_id="35" tracking_level="0" version="0"><value>3</value></addMode>
	</archiver>
	<viewer class_id="36" tracking_level="0" version="0">
		<specProgs class_id="37" tracking_level="0" version="0">
			<value class_id="38" tracking_level="0" version="0">
				<count>2</count><item_version>0</item_version><item>notepad.exe</item><item>C:\Tools\view.exe</item>
			</value>
		</specProgs>
		<extStatic class_id="39" tracking_level="0" version="0">
			<value class_id="40" tracking_level="0" version="0">
				<count>1</count><item_version>0</item_version>
				<item class_id="41" tracking_level="0" version="0"><first>txt</first><second>1</second></item>
			</value>
		</extStatic>
		<checkDefault class_id="42" tracking_level="0" version="0">
			<value class_id="43" tracking_level="0" version="0">
				<count>1</count><item_version>0</item_version>
				<item class_id="44" tracking_level="0" version="0">
					<first>log</first>
					<second class_id="45" tracking_level="0" version="0"><first>0</first><second>internal</second></second>
				</item>
			</value>
		</checkDefault>
	</viewer>
	<shellInt class_id="46" tracking_level="0" version="0">
		<fileAssociations class_id="47" tracking_level="0" version="0">
			<value><count>2</count><item_version>0</item_version><item>1</item><item>4</item></value>
		</fileAssociations>
		<prevAssociations class_id="49" tracking_level="0" version="0">
			<value class_id="50" tracking_level="0" version="0">
				<count>1</count><item_version>0</item_version>
				<item class_id="51" tracking_level="0" version="0"><first>.zip</first><second>CompressedFolder</second></item>
			</value>
		</prevAssociations>
		<neverShowFileAssocDlg><value>1</value></neverShowFileAssocDlg>
	</shellInt>
	<appState class_id="52" tracking_level="0" version="0">
		<assocChangedHandled><value>0</value></assocChangedHandled>
		<showSecurityWarning><value>0</value></showSecurityWarning>
		<allowDangerousFiles class_id="53" tracking_level="0" version="0"><value>1</value></allowDangerousFiles>
		<lastDirs class_id="54" tracking_level="0" version="0">
			<value><count>1</count><item_version>0</item_version><item>C:\out</item></value>
		</lastDirs>
		<narrowAddDialog><value>0</value></narrowAddDialog>
		<narrowAddDroppedDialog><value>1</value></narrowAddDroppedDialog>
		<posNewDlg class_id="55" tracking_level="0" version="0">
			<value><count>4</count><item_version>0</item_version><item>1</item><item>2</item><item>3</item><item>4</item></value>
		</posNewDlg>
		<posOpenDlg><value><count>0</count><item_version>0</item_version></value></posOpenDlg>
		<posAddDlg><value><count>0</count><item_version>0</item_version></value></posAddDlg>
		<posSplitDlg><value><count>0</count><item_version>0</item_version></value></posSplitDlg>
		<posExtractDlg><value><count>4</count><item_version>0</item_version><item>-5</item><item>6</item><item>70</item><item>80</item></value></posExtractDlg>
	</appState>
	<update class_id="56" tracking_level="0" version="0">
		<dontShowUpdate><value>1</value></dontShowUpdate>
		<lastUpdateVersion><value>2.1</value></lastUpdateVersion>
		<nextUpdateTime><value>1700000000</value></nextUpdateTime>
		<guidClient><value>{00112233-4455-6677-8899-AABBCCDDEEFF}</value></guidClient>
	</update>
	<dontShowDialogs class_id="57" tracking_level="0" version="0">
		<dontShowSortAsking><value>1</value></dontShowSortAsking>
	</dontShowDialogs>
</root>
</boost_serialization>
)";
}

} // namespace fixtures
