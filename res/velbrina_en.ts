<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AboutDialog</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Velbrina</translation>
    </message>
    <message>
        <source>Velbrina Version1.1</source>
        <translation>Velbrina Version 1.1</translation>
    </message>
</context>
<context>
    <name>DrawApp</name>
    <message>
        <source>メモリ不足エラーです。</source>
        <translation>Out of memory.</translation>
    </message>
</context>
<context>
    <name>ExecuteAction</name>
    <message>
        <source>
は実行ファイルです。
何かわからない実行ファイルを開くことは危険です。
それでも開きますか？</source>
        <translation>
is an executable file.
Opening an executable file that you do not know is dangerous.
Open it anyway?</translation>
    </message>
    <message>
        <source>実行ファイルを開く確認</source>
        <translation>Open Executable File?</translation>
    </message>
</context>
<context>
    <name>FilePreview</name>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>種類: %1</source>
        <translation>Type: %1</translation>
    </message>
    <message>
        <source>サイズ: %1</source>
        <translation>Size: %1</translation>
    </message>
    <message>
        <source>更新日時: %1</source>
        <translation>Modified: %1</translation>
    </message>
</context>
<context>
    <name>FolderBrowser</name>
    <message>
        <source>フォルダ (*)</source>
        <translation>Folders (*)</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>参照</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>サブフォルダも対象にする</source>
        <translation>Include &amp;subfolders</translation>
    </message>
    <message>
        <source>再検索を行わない</source>
        <translation>&amp;Reuse search</translation>
    </message>
    <message>
        <source>ファイルを引く</source>
        <translation>&amp;Draw a File</translation>
    </message>
    <message>
        <source>引いたときに自動実行</source>
        <translation>Run &amp;after each draw</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>&amp;Go</translation>
    </message>
    <message>
        <source>ワイルドカード</source>
        <translation>&amp;Wildcards:</translation>
    </message>
    <message>
        <source>対象フォルダ</source>
        <translation>&amp;Folder</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>引いたファイル</source>
        <translation>Draw&amp;n File</translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>フォルダを開く</source>
        <translation>Open Containing Folder</translation>
    </message>
    <message>
        <source>エクスプローラでフォルダを開く</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>プロパティを表示</source>
        <translation>Show Properties</translation>
    </message>
    <message>
        <source>パスをクリップボードにコピー</source>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>ファイルをクリップボードにコピー</source>
        <translation>Copy File</translation>
    </message>
    <message>
        <source>ファイルをクリップボードに切り取り</source>
        <translation>Cut File</translation>
    </message>
    <message>
        <source>検索を中止</source>
        <translation>S&amp;top Search</translation>
    </message>
    <message>
        <source>検索中...</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>対象フォルダを指定してください。</source>
        <translation>Choose a folder to search.</translation>
    </message>
    <message>
        <source>フォルダの選択</source>
        <translation>Choose a Folder</translation>
    </message>
    <message>
        <source>引いたファイルに行う操作</source>
        <translation>A&amp;ction on the drawn file</translation>
    </message>
    <message>
        <source>引いたファイルは移動されたか削除されています。</source>
        <translation>The drawn file has been moved or deleted.</translation>
    </message>
    <message>
        <source>%2件中%1件目の引いたファイル: %3</source>
        <translation>Draw %1 of %2: %3</translation>
    </message>
    <message>
        <source>前に引いたファイル(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>次に引いたファイル(&amp;F)</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>パスをコピー(&amp;C)</source>
        <translation>&amp;Copy Path</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>一度引いたファイルは、すべて引くまで引かない</source>
        <translation>&amp;Don&apos;t repeat a file until all have been drawn</translation>
    </message>
    <message>
        <source>履歴を消去</source>
        <translation>C&amp;lear History</translation>
    </message>
    <message>
        <source>隠しファイルと隠しフォルダを対象にしない</source>
        <translation>&amp;Ignore hidden files and folders</translation>
    </message>
    <message>
        <source>別のファイルシステムのフォルダには入らない</source>
        <translation>Don&apos;t enter folders on &amp;other file systems</translation>
    </message>
    <message>
        <source>除外するフォルダ</source>
        <translation>E&amp;xclude folders:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>消去しました</source>
        <translation>Cleared</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>引いたファイルのプレビューを表示する</source>
        <translation>Show a &amp;preview of the drawn file</translation>
    </message>
    <message>
        <source>日</source>
        <translation>days</translation>
    </message>
    <message>
        <source>どのフォルダも同じ確率で引く</source>
        <translation>&amp;Give every folder the same chance</translation>
    </message>
    <message>
        <source>この日数以内に変更したファイルだけ</source>
        <translation>Only files changed in the las&amp;t</translation>
    </message>
    <message>
        <source>この日数より前に変更したファイルだけ</source>
        <translation>Only files changed &amp;more than</translation>
    </message>
    <message>
        <source>日前</source>
        <translation>days ago</translation>
    </message>
    <message>
        <source>この大きさ以上のファイルだけ</source>
        <translation>Only files of at lea&amp;st</translation>
    </message>
    <message>
        <source>この大きさ以下のファイルだけ</source>
        <translation>O&amp;nly files of at most</translation>
    </message>
    <message>
        <source>ほかにも引くフォルダ</source>
        <translation>Also draw &amp;from:</translation>
    </message>
    <message>
        <source>追加...</source>
        <translation>&amp;Add…</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>&amp;Remove</translation>
    </message>
</context>
<context>
    <name>PropertiesWindow</name>
    <message>
        <source> のプロパティ</source>
        <translation> - Properties</translation>
    </message>
    <message>
        <source>名前:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>場所:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>種類:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>サイズ:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>更新日時:</source>
        <translation>Modified:</translation>
    </message>
    <message>
        <source>アクセス日時:</source>
        <translation>Accessed:</translation>
    </message>
    <message>
        <source>状態変更日時:</source>
        <translation>Changed:</translation>
    </message>
    <message>
        <source>アクセス許可:</source>
        <translation>Permissions:</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>特殊ファイル</source>
        <translation>Special file</translation>
    </message>
    <message>
        <source> バイト</source>
        <translation> bytes</translation>
    </message>
</context>
<context>
    <name>SearchService</name>
    <message>
        <source>%1からファイルを引く</source>
        <translation>Draw a File from %1</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation>No matching files found.</translation>
    </message>
    <message>
        <source>%1のファイルを発見、処理時間%2ミリ秒。</source>
        <translation>Files found: %1 in %2 ms. </translation>
    </message>
    <message>
        <source>全ファイルを検索完了しました。</source>
        <translation>Search complete.</translation>
    </message>
    <message>
        <source>指示により中断しました。</source>
        <translation>Search stopped.</translation>
    </message>
    <message>
        <source>すべて引き終えたので、最初から引き直しました。</source>
        <translation> Every file had been drawn, so the draws started over.</translation>
    </message>
    <message>
        <source>まだ引いていないファイルは残り%1。</source>
        <translation> Files not yet drawn: %1.</translation>
    </message>
    <message>
        <source>履歴を保存できませんでした。</source>
        <translation> The draw history could not be saved.</translation>
    </message>
    <message>
        <source>壊れていた履歴を %1 に移しました。</source>
        <translation> The damaged history was moved to %1.</translation>
    </message>
    <message>
        <source>検索中... %1</source>
        <translation>Searching… %1 found</translation>
    </message>
    <message>
        <source>履歴のフォルダ %1 は自分のものではないので、履歴を使いませんでした。</source>
        <translation> The history&apos;s folder %1 is not yours, so no history was used.</translation>
    </message>
    <message>
        <source>履歴のフォルダ %1 には他のユーザーも書き込めるので、履歴を使いませんでした。</source>
        <translation> Other users may write into the history&apos;s folder %1, so no history was used.</translation>
    </message>
    <message>
        <source>条件に合わず除いたファイルは%1。</source>
        <translation> Left out by age or size: %1.</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)...</source>
        <translation>&amp;About Velbrina</translation>
    </message>
    <message>
        <source>フォルダが見つかりません。</source>
        <translation>Folder not found.</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。</source>
        <translation>The settings could not be saved.</translation>
    </message>
    <message>
        <source>オプション(&amp;O)...</source>
        <translation>&amp;Options…</translation>
    </message>
    <message>
        <source>履歴を消去できませんでした。</source>
        <translation>The history could not be cleared.</translation>
    </message>
    <message>
        <source>このフォルダの中を読めません。</source>
        <translation>This folder cannot be listed.</translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <source>最小化(&amp;N)</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>WinApp</name>
    <message>
        <source>ウィンドウを開けません: グラフィカルなセッション (X11 か Wayland) の中で起動してください</source>
        <translation>cannot open its window: start it in a graphical session (X11 or Wayland)</translation>
    </message>
</context>
<context>
    <name>velbrina-draw</name>
    <message>
        <source>--seed と --fraction はどちらか一方を一度だけ指定できます</source>
        <translation>--seed and --fraction may be given only once, and not together</translation>
    </message>
    <message>
        <source>--fraction には 0 以上 1 未満の数を指定します (%1 は使えません)</source>
        <translation>--fraction takes a number from 0 up to, not including, 1, not %1</translation>
    </message>
    <message>
        <source>%1 には値が必要です</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 は値を取りません</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>不明なオプション %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>FOLDER が指定されていません</source>
        <translation>no FOLDER given</translation>
    </message>
    <message>
        <source>FOLDER が空です</source>
        <translation>FOLDER must not be empty</translation>
    </message>
    <message>
        <source>フォルダ %1 がありません (存在しないか、たどり着けません)</source>
        <translation>no folder %1 (it does not exist or cannot be reached)</translation>
    </message>
    <message>
        <source>%1 はフォルダではありません</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>フォルダ %1 の中を読めません</source>
        <translation>cannot list folder %1</translation>
    </message>
    <message>
        <source> (--help を参照)</source>
        <translation> (see --help)</translation>
    </message>
    <message>
        <source>引いたファイルのパスを書き出せません</source>
        <translation>cannot write the drawn path</translation>
    </message>
    <message>
        <source>--history には FILE を一つ、一度だけ指定します</source>
        <translation>--history takes one FILE, given once</translation>
    </message>
    <message>
        <source>--fraction は一つのファイルを引くので、2 以上の --count とは指定できません</source>
        <translation>--fraction draws one file, so it cannot be given with --count above 1</translation>
    </message>
    <message>
        <source>--history は --no-repeat か --forget と指定します</source>
        <translation>--history is for --no-repeat or --forget</translation>
    </message>
    <message>
        <source>履歴 %1 を消せません</source>
        <translation>cannot clear the history in %1</translation>
    </message>
    <message>
        <source>%1 は履歴ではありません</source>
        <translation>%1 is not a history</translation>
    </message>
    <message>
        <source>%1 には %2 から %3 までの整数を指定します (%4 は使えません)</source>
        <translation>%1 takes a whole number from %2 to %3, not %4</translation>
    </message>
    <message>
        <source>%1 が二度以上指定されています</source>
        <translation>%1 given more than once</translation>
    </message>
    <message>
        <source>%1 には 30d や 2024-05-01 のような AGE を指定します (%2 は使えません)</source>
        <translation>%1 takes an AGE such as 30d or 2024-05-01, not %2</translation>
    </message>
    <message>
        <source>%1 には 4096 や 500k や 2M のような SIZE を指定します (%2 は使えません)</source>
        <translation>%1 takes a SIZE such as 4096, 500k or 2M, not %2</translation>
    </message>
    <message>
        <source>--by-folder は一回の引きに二つの数を使うので、数を一つ与える --fraction とは指定できません</source>
        <translation>--by-folder takes two numbers for each pick, so it cannot be given with --fraction, which gives one</translation>
    </message>
</context>
</TS>
