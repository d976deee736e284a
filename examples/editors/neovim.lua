-- sonalith lsp for every XML buffer (Neovim 0.7 or later; init.lua). A server
-- that has gone is started again for the next XML buffer.
local sonalith
vim.api.nvim_create_autocmd('FileType', {
  pattern = 'xml',
  callback = function(args)
    if not (sonalith and vim.lsp.get_client_by_id(sonalith)) then
      sonalith = vim.lsp.start_client({ name = 'sonalith', cmd = { 'sonalith', 'lsp' } })
    end
    vim.lsp.buf_attach_client(args.buf, sonalith)
  end,
})
