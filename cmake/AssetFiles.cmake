# The files the generator makes and the game reads: 22 pictures, 3 sounds and the icon.
set(NUI_ASSET_FILES
    天使.bmp ハート.bmp ざこ.bmp たま.bmp ヌイヌイ.bmp ゆそうき.bmp けむり.bmp ラブ助け.bmp
    くも.bmp しま.bmp なみ.bmp 戦艦.bmp 艦長.bmp 砲丸.bmp けむり大.bmp 砲台.bmp きらきら.bmp
    マズル.bmp タイトル.bmp 数字.bmp 涙.bmp 水柱.bmp
    砲丸.wav ヒット.wav 天使.wav
    icon.bmp icon.png)
